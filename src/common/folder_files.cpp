/*
 * Walks a folder tree depth-first without exceptions. It keeps each regular file that the filter
 * accepts and records one error text for each folder that cannot be listed. The paths are sorted
 * only at the end, so their order does not depend on how the system lists entries.
 */
#include "common/folder_files.h"

#include <algorithm>
#include <filesystem>

namespace wf {

namespace fs = std::filesystem;

namespace {

void Walk(const fs::path& folder, const std::function<bool(const std::string&)>& keep,
          TFolderFiles& out) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // A failed open or step ends only this folder; the files kept so far stay in the result.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        // The entry itself: a link to a folder is not a folder here.
        if (it->is_directory(typeError) && !it->is_symlink(typeError)) {
            Walk(it->path(), keep, out);
            continue;
        }
        if (!it->is_regular_file(typeError)) continue;
        std::string path = it->path().string();
        if (keep(path)) out.Files.push_back(std::move(path));
    }
    if (ec) out.Errors.push_back("cannot read folder " + folder.string() + ": " + ec.message());
}

} // namespace

TFolderFiles FilesBelow(const std::string& folder,
                        const std::function<bool(const std::string& path)>& keep) {
    TFolderFiles out;
    Walk(folder, keep, out);
    std::sort(out.Files.begin(), out.Files.end());
    return out;
}

} // namespace wf
