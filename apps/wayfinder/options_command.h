#pragma once
// `wayfinder options`: the names and current values of the options that `--option` overrides.
#include <ostream>

namespace CLI {
class App;
}

namespace wf::cli {

void AddOptionsCommand(CLI::App& app, int& exitCode);

// Prints one "Name=Value" line per option, grouped by the object that holds it.
void PrintEditingOptions(std::ostream& out);

} // namespace wf::cli
