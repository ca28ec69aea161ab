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

// Writes the outlines; returns 0 when every file was read, 1 otherwise. JSON is written as it
// is produced.
int OutlineFiles(const std::vector<std::string>& files, bool json, std::ostream& out,
                 std::ostream& err);

} // namespace wf::cli
