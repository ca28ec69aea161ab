#pragma once
#include "edit_session.h"

#include <ostream>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace wf::cli {

// The exit status when the file was written but the command did not do all it was asked: a name
// that several units declare was left out by completion.
inline constexpr int kUsesIncomplete = 3;

struct TUsesArgs {
    std::string File;
    bool FormatClauses = false;
    bool SingleLine = false;
    std::vector<std::string> Add;
    std::vector<std::string> Remove;
    std::string Section = "interface";
    // Completion: the units under these folders tell which unit declares what.
    bool Complete = false;
    bool RemoveUnused = false;
    std::vector<std::string> Paths;
    TEditCommandOptions Edit;
};

// `wayfinder uses FILE --format [--single-line]`, `--add UNIT[,UNIT] --section interface|
// implementation`, `--remove UNIT[,UNIT]` (from the implementation clause) and `--complete
// --path DIR... [--remove-unused]` (adds the units that declare what the unit uses).
void AddUsesCommand(CLI::App& app, int& exitCode);

// Runs the command on parsed arguments (settings already loaded); answers the exit code.
int RunUses(const TUsesArgs& args, std::ostream& out, std::ostream& err);

} // namespace wf::cli
