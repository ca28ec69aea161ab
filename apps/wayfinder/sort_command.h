#pragma once
#include <CLI/CLI.hpp>

namespace wf::cli {

// `wayfinder sort FILE [--class NAME]`: sorts one class, or every class and the module, by the
// sorting options.
void AddSortCommand(CLI::App& app, int& exitCode);

} // namespace wf::cli
