#pragma once
// An exclusive advisory lock (flock) on the file that a path names, for the whole of a
// read-modify-write: writers that replace the file by renaming a new one over it take it first,
// so that the second one reads what the first one wrote.
#include "common/text_loading.h"

#include <string>

namespace wf {

// Whether flock failed with `error` because the file system cannot lock, not because of the file.
bool LockingUnsupported(int error);

class TFileLock {
public:
    // Waits for the lock. A writer that replaced the file meanwhile leaves the lock on the old
    // file, so the lock is taken again until the path still names the locked file. Only regular
    // files are locked; anything else is refused without being waited for. Where the file
    // system cannot lock (some network mounts), the file is taken unlocked: the check before the
    // rename (`TExpectedFile`) still refuses to write over a file that changed.
    explicit TFileLock(const std::string& path);
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    bool Locked() const { return fd_ >= 0; }
    const std::string& Error() const { return error_; }
    // The locked file, for `TExpectedFile`.
    const TFileIdentity& Identity() const { return identity_; }

private:
    int fd_ = -1;
    std::string error_;
    TFileIdentity identity_;
};

} // namespace wf
