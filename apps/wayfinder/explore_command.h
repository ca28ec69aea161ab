#pragma once
#include <CLI/CLI.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace wf::cli {

// `wayfinder explore FILE...`: prints the model of each unit, then its messages.
void AddExploreCommand(CLI::App& app, int& exitCode);

// Explores the files and writes the dumps; returns 0 when every file was read, 1 otherwise.
int ExploreFiles(const std::vector<std::string>& files, bool json, std::ostream& out,
                 std::ostream& err);

} // namespace wf::cli
