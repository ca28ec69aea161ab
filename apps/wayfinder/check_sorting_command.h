#pragma once

namespace CLI {
class App;
}

namespace wf::cli {

// `wayfinder check-sorting FILE...`: lists the classes that are not sorted; exits 1 when there
// is one.
void AddCheckSortingCommand(CLI::App& app, int& exitCode);

} // namespace wf::cli
