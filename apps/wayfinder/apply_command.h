#pragma once

namespace CLI {
class App;
}

namespace wf::cli {

// `wayfinder apply NAME FILE [--at LINE:COL] [--select L1:C1-L2:C2] [--arg KEY=VALUE]...
// [--dry-run]`: runs one editing command of the registry on a file, by its short or action name;
// `wayfinder apply --list` lists them. Exit status 0 when it was done, 1 when the file could not
// be read, parsed or written or the command refused (nothing changed), 2 for a usage error.
void AddApplyCommand(CLI::App& app, int& exitCode);

} // namespace wf::cli
