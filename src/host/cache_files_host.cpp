/*
 * Implements the cache's file interface on the real file system, using std::filesystem, POSIX stat
 * and the common reading and atomic-writing helpers. Each method works only on its arguments, so
 * calls need no particular order.
 */
#include "host/cache_files_host.h"

#include "common/text_loading.h"
#include "engine/cache/module_info.h"

#include <filesystem>

#include <sys/stat.h>

namespace wf {

namespace fs = std::filesystem;

int64_t THostCacheFiles::FileAge(const std::string& fileName) {
    struct stat st {};
    // Missing paths, failed stat calls and anything that is not a regular file, such as a folder,
    // all give kUnknownFileAge.
    if (::stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return kUnknownFileAge;
    // The age is the modification time in nanoseconds: 3 s and 500 ns give 3000000500.
    return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

bool THostCacheFiles::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool THostCacheFiles::ReadBytes(const std::string& fileName, std::string& bytes,
                                std::string& error) {
    return ReadFileBytes(fileName, bytes, error);
}

bool THostCacheFiles::WriteBytes(const std::string& fileName, const std::string& bytes,
                                 std::string& error) {
    std::error_code ec;
    // Failure to make the folder is swallowed by the error code; the write that follows reports
    // its own failure through error.
    fs::create_directories(fs::path(fileName).parent_path(), ec);
    return WriteFileAtomic(fileName, bytes, error, {.RemoveLeftovers = true});
}

std::vector<std::string> THostCacheFiles::FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // Only direct entries, as bare names; an unreadable folder leaves the iterator at its end and
    // gives an empty list.
    for (auto& e : fs::directory_iterator(folder, ec))
        names.push_back(e.path().filename().string());
    return names;
}

TFolderFiles THostCacheFiles::FilesBelow(const std::string& folder) {
    // The filter accepts every file.
    return wf::FilesBelow(folder, [](const std::string&) { return true; });
}

std::string THostCacheFiles::WorkingFolder() {
    return fs::current_path().string();
}

} // namespace wf
