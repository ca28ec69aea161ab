#include "common/file_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wf {

bool LockingUnsupported(int error) {
    // Network and user-space file systems that cannot lock, or (NFS) only files open for writing.
    return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL || error == EBADF;
}

TFileLock::TFileLock(const std::string& path) {
    // Each round follows one replacement by another writer; a path that keeps being replaced
    // faster than it can be locked is reported rather than waited on for ever.
    for (int round = 0; round < 1000; ++round) {
        // Without O_NONBLOCK, opening a named pipe would wait for a writer.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            error_ = std::strerror(errno);
            return;
        }
        struct stat locked {};
        if (::fstat(fd, &locked) != 0) {
            error_ = std::strerror(errno);
            ::close(fd);
            return;
        }
        if (!S_ISREG(locked.st_mode)) {
            error_ = S_ISDIR(locked.st_mode) ? std::strerror(EISDIR)
                                             : NotRegularFileError(locked.st_mode);
            ::close(fd);
            return;
        }
        int r;
        while ((r = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (r != 0 && !LockingUnsupported(errno)) {
            error_ = std::string("cannot lock: ") + std::strerror(errno);
            ::close(fd);
            return;
        }
        struct stat named {};
        if (::stat(path.c_str(), &named) == 0 && named.st_dev == locked.st_dev &&
            named.st_ino == locked.st_ino) {
            fd_ = fd;
            identity_ = {static_cast<uint64_t>(locked.st_dev),
                         static_cast<uint64_t>(locked.st_ino)};
            return;
        }
        ::close(fd);
    }
    error_ = "cannot lock: the file keeps being replaced";
}

TFileLock::~TFileLock() {
    if (fd_ >= 0) ::close(fd_); // closing the last descriptor releases the lock
}

} // namespace wf
