#pragma once
// The units a command over a code base reads: files as named, folders searched recursively for
// the Pascal extensions of the explorer settings, and lists of such names, one a line.
#include <string>
#include <vector>

namespace wf::cli {

struct TUnitFiles {
    std::vector<std::string> Files;
    // "cannot read folder X: reason", one per name that could not be read.
    std::vector<std::string> Errors;
};

// `listFile` ("-" for the standard input) adds its lines (blank ones passed over) after the
// names; a folder is walked as FilesBelow walks it (name order, links to folders not followed,
// unreadable folders in Errors).
TUnitFiles CollectUnitFiles(const std::vector<std::string>& names, const std::string& listFile);

} // namespace wf::cli
