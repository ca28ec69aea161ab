#pragma once
// Finding source files below folders, for the tools that look at a whole workspace.
#include <functional>
#include <string>
#include <vector>

namespace wf {

// Every regular file below `folder` (recursively) whose extension is one of `extensions`
// (compared without regard to case, each with its dot), sorted. Unreadable folders are skipped;
// symbolic links to folders are not followed, so that a loop cannot trap the walk. `cancelled`
// is asked between entries; the walk ends early when it answers true.
std::vector<std::string> ListSourceFiles(const std::string& folder,
                                         const std::vector<std::string>& extensions,
                                         const std::function<bool()>& cancelled = {});

} // namespace wf
