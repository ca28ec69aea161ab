#pragma once
// Report files must never replace what the analysis reads: a report option that names the root
// or any other source (easy to do with a slip of the shell) would overwrite it.
#include <string>
#include <vector>

namespace wf {
class TUnitDependencyAnalyzer;
}

namespace wf::cli {

// The first report file that is a file the analysis read (a unit's source, or one of the
// `inputs` such as the project file), as a message naming both; empty when there is none.
std::string ReportOverSource(const TUnitDependencyAnalyzer& analyzer,
                             const std::vector<std::string>& inputs,
                             const std::vector<std::string>& reports);

} // namespace wf::cli
