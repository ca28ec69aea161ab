#pragma once
// `wayfinder deps ROOT`: the unit dependency analysis of a program, library, package or unit.
#include <ostream>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace wf::cli {

struct DepsOptions {
    std::string root;
    std::string project; // a .vlmdep file
    std::string searchPath, defines, compiler, aliases, prefixes;
    std::vector<std::string> ifTrue;   // expression terms taken as true
    std::vector<std::string> switches; // "R+", "A4", ...
    bool searchPathSet = false, definesSet = false, aliasesSet = false, prefixesSet = false;
    std::string usesReport, cyclesReport, ldp;
    std::string unit;
    bool dsm = false;
    std::string dsmUnit; // empty: all units in cycles
    std::string dsmHtml;
    bool failOnCycles = false;
    bool progress = false; // show progress on the error stream
    unsigned jobs = 0;     // threads that read units; 0: all cores
};

// Exit codes of `deps`. A pipeline gate must not pass on an analysis that never happened, so an
// incomplete one outranks cycles.
enum TDepsExitCode : int {
    decOk = 0,
    decFailed = 1,     // cycles with --fail-on-cycles, or a report that could not be written
    decUsage = 2,      // raised as a CLI11 parse error
    decIncomplete = 3, // the root could not be read, or conditional compilation broke somewhere
};

// Adds the `deps` subcommand; its outcome goes to `exitCode`. Usage errors are raised as CLI11
// parse errors.
void AddDepsCommand(CLI::App& app, int& exitCode);

// Runs the analysis and prints what the options ask for. Returns the exit code; throws
// CLI::ValidationError for usage errors.
int RunDeps(const DepsOptions& options, std::ostream& out, std::ostream& err);

} // namespace wf::cli
