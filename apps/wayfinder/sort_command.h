#pragma once

namespace CLI {
class App;
}

namespace wf::cli {

// The exit status when some classes could not be sorted: the others are sorted and written.
// 0 is success, 1 a file that could not be read, parsed or written (nothing changed), 2 a usage
// error.
inline constexpr int kSortIncomplete = 3;

// `wayfinder sort FILE [--class NAME]`: sorts one class, or every class in the sorting options'
// scope and the module level when they include it.
void AddSortCommand(CLI::App& app, int& exitCode);

} // namespace wf::cli
