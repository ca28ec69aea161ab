#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace wf::cli {

struct TCheckRequest {
    std::vector<std::string> Names; // files and folders
    std::string FilesFrom{};        // a list of names, one a line; "-" reads the standard input
    uint8_t ShownSeverity = 1;      // messages up to this severity are printed (msWarning)
    unsigned Jobs = 0;              // 0: all cores
};

// `wayfinder check [-j N] [--files-from LIST] FILE|DIR...`: parses every unit and prints its
// messages as "file:line:col: severity: text", then a summary on the error stream.
void AddCheckCommand(CLI::App& app, int& exitCode);

// The messages go to `out` in the order of the files, whatever the number of jobs; answers 0
// when no unit has an error, 1 when one has, 2 when a name could not be read.
int CheckUnits(const TCheckRequest& request, std::ostream& out, std::ostream& err);

} // namespace wf::cli
