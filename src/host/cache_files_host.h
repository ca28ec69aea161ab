#pragma once
// The module cache's disk access on the host: the real file system, through the file primitives
// of common. Holds no state, so any thread may use it.
#include "engine/cache/cache_files.h"

namespace wf {

class THostCacheFiles : public ICacheFiles {
public:
    int64_t FileAge(const std::string& fileName) override;
    bool Exists(const std::string& path) override;
    bool ReadBytes(const std::string& fileName, std::string& bytes, std::string& error) override;
    // Written atomically (WriteFileAtomic) after making the folder.
    bool WriteBytes(const std::string& fileName, const std::string& bytes,
                    std::string& error) override;
    std::vector<std::string> FolderEntries(const std::string& folder) override;
    TFolderFiles FilesBelow(const std::string& folder) override;
    std::string WorkingFolder() override;
};

} // namespace wf
