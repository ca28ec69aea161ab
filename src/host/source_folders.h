#pragma once
// Finding source files below folders, for the tools that look at a whole workspace.
#include "common/folder_files.h"

#include <string>
#include <vector>

namespace wf {

// The regular files below `folder` (recursively) whose extension is one of `extensions`
// (compared without regard to case, each with its dot), walked as FilesBelow walks: sorted,
// links to folders not followed, and the folders that could not be read named in the errors.
TFolderFiles ListSourceFiles(const std::string& folder, const std::vector<std::string>& extensions);

} // namespace wf
