#pragma once
// The disk as the module cache sees it. The cache stats and reads the sources it caches, lists
// library and package folders and keeps its known-modules file only through this interface, so
// that the engine itself touches no file; the host implements it (host/cache_files_host.h) and
// tests may give their own. Unlike ICachePlatform, any thread may call it: the refresh thread
// reads sources.
#include "common/folder_files.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wf {

class ICacheFiles {
public:
    virtual ~ICacheFiles() = default;
    // The modification time of a regular file in nanoseconds; -1 when there is no such file.
    virtual int64_t FileAge(const std::string& fileName) = 0;
    // True when anything (file or folder) stands at the path.
    virtual bool Exists(const std::string& path) = 0;
    // The file's bytes; false with the reason when it cannot be read.
    virtual bool ReadBytes(const std::string& fileName, std::string& bytes, std::string& error) = 0;
    // Replaces the file's bytes, making its folder first when missing; false with the reason.
    virtual bool WriteBytes(const std::string& fileName, const std::string& bytes,
                            std::string& error) = 0;
    // The names of a folder's entries; none when it cannot be read.
    virtual std::vector<std::string> FolderEntries(const std::string& folder) = 0;
    // The regular files below a folder, at any depth, walked as common's FilesBelow walks: the
    // folders that could not be read are named in its errors.
    virtual TFolderFiles FilesBelow(const std::string& folder) = 0;
    // The process's working folder, against which relative paths resolve.
    virtual std::string WorkingFolder() = 0;
};

} // namespace wf
