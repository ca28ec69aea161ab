#pragma once
// The files below a folder, walked the one way every reader of a code base walks it: in name
// order, so that every run lists them alike; links to folders not followed, so that a link back
// up the tree cannot make the walk endless; folders that cannot be read named, not passed over.
// Links to files are files.
#include <functional>
#include <string>
#include <vector>

namespace wf {

struct TFolderFiles {
    std::vector<std::string> Files; // the folder's name joined with the path below it, sorted
    // "cannot read folder X: reason", one for each folder that could not be read.
    std::vector<std::string> Errors;
};

// The regular files below `folder` (in all its subfolders) for which `keep` answers true.
TFolderFiles FilesBelow(const std::string& folder,
                        const std::function<bool(const std::string& path)>& keep);

} // namespace wf
