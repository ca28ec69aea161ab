#pragma once
// `wayfinder deps ROOT`: the unit dependency analysis of a program, library, package or unit.
#include <CLI/CLI.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace wf::cli {

struct DepsOptions {
    std::string root;
    std::string project; // a .vlmdep file
    std::string searchPath, defines, compiler, aliases, prefixes;
    bool searchPathSet = false, definesSet = false, aliasesSet = false, prefixesSet = false;
    std::string usesReport, cyclesReport, ldp;
    std::string unit;
    bool dsm = false;
    std::string dsmUnit; // empty: all units in cycles
    std::string dsmHtml;
    bool failOnCycles = false;
    bool progress = false; // show progress on the error stream
};

// Adds the `deps` subcommand; its outcome goes to `exitCode` (0 ok, 1 failure or cycles with
// --fail-on-cycles). Usage errors are raised as CLI11 parse errors (exit code 2).
void AddDepsCommand(CLI::App& app, int& exitCode);

// Runs the analysis and prints what the options ask for. Returns the exit code; throws
// CLI::ValidationError for usage errors.
int RunDeps(const DepsOptions& options, std::ostream& out, std::ostream& err);

} // namespace wf::cli
