/*
 * Checks each report path first against the analysis inputs, then against the source file of every
 * unit that was found, and stops at the first clash. Paths are compared through the file system,
 * so two spellings of one file match.
 */
#include "report_targets.h"

#include "analysis/dependency_analyzer.h"
#include "common/format.h"

#include <filesystem>

namespace wf::cli {

namespace {

// Both name one existing file, whatever the spelling, links or case of the path.
bool SameFile(const std::string& a, const std::string& b) {
    // A missing path or a failed check counts as no match rather than throwing.
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

} // namespace

std::string ReportOverSource(const TUnitDependencyAnalyzer& analyzer,
                             const std::vector<std::string>& inputs,
                             const std::vector<std::string>& reports) {
    for (const std::string& report : reports) {
        if (report.empty()) continue;
        for (const std::string& input : inputs)
            if (!input.empty() && SameFile(report, input))
                return Format("%s is an input of the analysis; no report written", report);
        // A unit that was not found has no source file to compare.
        for (const auto& unit : analyzer.UnitList())
            if (unit->Found() && SameFile(report, unit->FileName))
                return Format("%s is the source of unit %s; no report written", report, unit->Name);
    }
    return {};
}

} // namespace wf::cli
