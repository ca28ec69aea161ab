#pragma once
// "global_delegates.txt" in the user data folder: the file behind the parser's global delegates.
#include <functional>
#include <string>

namespace wf {

inline constexpr const char* kGlobalDelegatesFileName = "global_delegates.txt";

// The file's text; a missing file is created from the built-in default (best effort: when it
// cannot be written, the default still applies).
std::string ReadGlobalDelegatesFile(const std::string& folder);
// Makes the parser read its global delegates from the file in `folder()`, asked on first use.
void InstallGlobalDelegatesFile(std::function<std::string()> folder);
// The file's path; raises EVlmToolsException when it is missing.
std::string GlobalDelegatesFile(const std::string& folder);

} // namespace wf
