#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace wf::cli {

// `wayfinder outline FILE...`: prints every item of each unit's model, then its messages.
void AddOutlineCommand(CLI::App& app, int& exitCode);

// Writes the outlines in the order of the files, parsing them on `jobs` threads; returns 0 when
// every file was read, 1 otherwise. Each file's outline is written as soon as it and the ones
// before it are done.
int OutlineFiles(const std::vector<std::string>& files, bool json, std::ostream& out,
                 std::ostream& err, unsigned jobs = 1);

} // namespace wf::cli
