/*
 * Lists the files below a folder through FilesBelow and keeps those whose extension matches one of
 * the given ones, regardless of case.
 */
#include "host/source_folders.h"

#include "common/text.h"

#include <algorithm>
#include <filesystem>

namespace wf {

TFolderFiles ListSourceFiles(const std::string& folder,
                             const std::vector<std::string>& extensions) {
    return FilesBelow(folder, [&](const std::string& path) {
        // The extension keeps its dot, so the entries need one too: ".pas", not "pas".
        const std::string ext = std::filesystem::path(path).extension().string();
        return std::any_of(extensions.begin(), extensions.end(),
                           [&](const std::string& e) { return SameText(e, ext); });
    });
}

} // namespace wf
