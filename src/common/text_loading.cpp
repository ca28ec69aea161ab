#include "common/text_loading.h"

#include "common/file_lock.h"
#include "common/format.h"
#include "common/utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wf {

namespace {

// Code points of Windows-1252 bytes 0x80..0x9F; the undefined ones map to the C1 controls.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string FromWindows1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (unsigned char c : bytes) {
        if (c < 0x80)
            out.push_back(static_cast<char>(c));
        else if (c < 0xA0)
            utf8::Append(out, kCp1252High[c - 0x80]);
        else
            utf8::Append(out, c);
    }
    return out;
}

// Lone surrogates become U+FFFD and an odd trailing byte is dropped; `lossReason` says so.
std::string FromUtf16(std::string_view bytes, bool bigEndian, std::string& lossReason) {
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](size_t i) -> char32_t {
        auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    int line = 1;
    char32_t prev = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            char32_t lo = unit(i + 2);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                utf8::Append(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                i += 2;
                continue;
            }
        }
        // Lines end in CR LF, LF or CR alone, as everywhere else.
        if (u == '\r' || (u == '\n' && prev != '\r')) ++line;
        prev = u;
        if (u >= 0xD800 && u <= 0xDFFF) {
            if (lossReason.empty())
                lossReason = Format("line %d holds a lone UTF-16 surrogate (0x%04X)", line,
                                    static_cast<unsigned>(u));
            u = 0xFFFD;
        }
        utf8::Append(out, u);
    }
    if (bytes.size() % 2 != 0 && lossReason.empty())
        lossReason = "the UTF-16 text ends in an odd byte";
    return out;
}

// The Windows-1252 byte of a code point, or -1 when there is none.
int ToWindows1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c) return 0x80 + i;
    return -1;
}

void AppendUtf16(std::string& out, char32_t c, bool bigEndian) {
    auto unit = [&](char32_t u) {
        char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out.push_back(bigEndian ? hi : lo);
        out.push_back(bigEndian ? lo : hi);
    };
    if (c >= 0x10000) {
        c -= 0x10000;
        unit(0xD800 + (c >> 10));
        unit(0xDC00 + (c & 0x3FF));
    } else {
        unit(c);
    }
}

} // namespace

const char* EncodingName(SourceEncoding e) {
    switch (e) {
    case SourceEncoding::Utf8: return "UTF-8";
    case SourceEncoding::Utf8Bom: return "UTF-8 with BOM";
    case SourceEncoding::Utf16LE: return "UTF-16LE";
    case SourceEncoding::Utf16BE: return "UTF-16BE";
    case SourceEncoding::Windows1252: return "Windows-1252";
    case SourceEncoding::Windows1252AfterBom: return "Windows-1252 after a UTF-8 byte-order mark";
    }
    return "?";
}

DecodedText DecodeSourceBytes(std::string_view bytes) {
    DecodedText r;
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        auto rest = bytes.substr(3);
        if (utf8::IsValid(rest)) {
            r.text.assign(rest);
            r.encoding = SourceEncoding::Utf8Bom;
        } else {
            // The mark is kept on writing, so that unchanged lines keep their bytes.
            r.text = FromWindows1252(rest);
            r.encoding = SourceEncoding::Windows1252AfterBom;
        }
        return r;
    }
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        r.text = FromUtf16(bytes.substr(2), false, r.lossReason);
        r.encoding = SourceEncoding::Utf16LE;
        return r;
    }
    if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF') {
        r.text = FromUtf16(bytes.substr(2), true, r.lossReason);
        r.encoding = SourceEncoding::Utf16BE;
        return r;
    }
    if (utf8::IsValid(bytes)) {
        r.text.assign(bytes);
        r.encoding = SourceEncoding::Utf8;
    } else {
        r.text = FromWindows1252(bytes);
        r.encoding = SourceEncoding::Windows1252;
    }
    return r;
}

bool EncodeSourceText(std::string_view text, SourceEncoding encoding, std::string& bytes,
                      std::string& error) {
    bytes.clear();
    switch (encoding) {
    case SourceEncoding::Utf8: bytes.assign(text); return true;
    case SourceEncoding::Utf8Bom: bytes = "\xEF\xBB\xBF" + std::string(text); return true;
    case SourceEncoding::Utf16LE:
    case SourceEncoding::Utf16BE: {
        const bool bigEndian = encoding == SourceEncoding::Utf16BE;
        bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        bytes.reserve(2 + text.size() * 2);
        for (size_t i = 0; i < text.size();) {
            int len = 1;
            AppendUtf16(bytes, utf8::Decode(text, i, len), bigEndian);
            i += static_cast<size_t>(len);
        }
        return true;
    }
    case SourceEncoding::Windows1252:
    case SourceEncoding::Windows1252AfterBom: {
        if (encoding == SourceEncoding::Windows1252AfterBom) bytes = "\xEF\xBB\xBF";
        bytes.reserve(bytes.size() + text.size());
        int line = 1;
        for (size_t i = 0; i < text.size();) {
            const size_t start = i;
            int len = 1;
            const char32_t c = utf8::Decode(text, i, len);
            i += static_cast<size_t>(len);
            if (c == '\n') ++line;
            const int b = ToWindows1252(c);
            if (b < 0) {
                error = Format("line %d holds \"%s\" (U+%04X), which %s cannot represent", line,
                               text.substr(start, i - start), static_cast<unsigned>(c),
                               EncodingName(encoding));
                bytes.clear();
                return false;
            }
            bytes.push_back(static_cast<char>(b));
        }
        return true;
    }
    }
    return false;
}

std::string NotRegularFileError(unsigned mode) {
    const char* kind = S_ISFIFO(mode)   ? "a named pipe"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                       : S_ISSOCK(mode) ? "a socket"
                       : S_ISDIR(mode)  ? "a folder"
                                        : "of an unknown kind";
    return Format("not a regular file (%s)", kind);
}

namespace {

std::string SizeText(uint64_t bytes) {
    if (bytes >= (uint64_t(1) << 30) && bytes % (uint64_t(1) << 30) == 0)
        return Format("%d GB", static_cast<long long>(bytes >> 30));
    return Format("%d bytes", static_cast<long long>(bytes));
}

std::string TooLargeError(uint64_t limit) {
    return Format("larger than %s, more than a source file holds", SizeText(limit));
}

} // namespace

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error,
                   uint64_t limit) {
    // Without O_NONBLOCK, opening a named pipe waits for a writer; the kind is asked first.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        error = S_ISDIR(st.st_mode) ? "Is a directory" : NotRegularFileError(st.st_mode);
        return false;
    }
    if (st.st_size > 0 && static_cast<uint64_t>(st.st_size) > limit) {
        ::close(fd);
        error = TooLargeError(limit);
        return false;
    }
    // Read straight into the string; a file that grows meanwhile is read to its new end, up to
    // the limit.
    const size_t size = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
    bytes.resize(size + 1);
    size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > limit) {
                ::close(fd);
                bytes.clear();
                error = TooLargeError(limit);
                return false;
            }
            bytes.resize(std::min<uint64_t>(bytes.size() * 2 + 4096, limit + 1));
        }
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
        // A regular file that stopped short of the byte past its size is at its end: asking
        // again only to hear so would be one more system call per file.
        if (done == size) break;
    }
    ::close(fd);
    if (done > limit) {
        bytes.clear();
        error = TooLargeError(limit);
        return false;
    }
    bytes.resize(done);
    return true;
}

LoadResult LoadTextFile(const std::string& path, uint64_t limit) {
    LoadResult r;
    std::string bytes;
    if (!ReadFileBytes(path, bytes, r.error, limit)) return r;
    const bool mayHaveMark =
        !bytes.empty() && (bytes[0] == '\xEF' || bytes[0] == '\xFF' || bytes[0] == '\xFE');
    if (!mayHaveMark && utf8::IsValid(bytes)) {
        // The common case: plain UTF-8 (or ASCII) is used as it was read, without a copy.
        r.decoded = DecodedText{std::move(bytes), SourceEncoding::Utf8, {}};
        return r;
    }
    r.decoded = DecodeSourceBytes(bytes);
    return r;
}

namespace {

// The file that `path` names once symbolic links are followed. A broken link leads to the name
// it points at (so that writing creates it, as a shell redirection would); a loop is an error.
bool FollowLinks(const std::string& path, std::string& target, std::string& error) {
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0) {
            error = std::strerror(errno);
            return false;
        }
        link.resize(static_cast<size_t>(n));
        if (link.empty() || link[0] != '/') {
            size_t slash = target.rfind('/');
            if (slash != std::string::npos) link = target.substr(0, slash + 1) + link;
        }
        target = std::move(link);
    }
    error = std::strerror(ELOOP);
    return false;
}

} // namespace

namespace {

std::string FolderOf(const std::string& file) {
    const size_t slash = file.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : file.substr(0, slash);
}

constexpr std::string_view kTempInfix = ".wf-tmp-";

std::string RandomSuffix() {
    uint64_t r = 0;
    if (::getrandom(&r, sizeof r, 0) != static_cast<ssize_t>(sizeof r)) {
        std::random_device device;
        r = (uint64_t(device()) << 32) ^ device();
    }
    return Format("%016x", static_cast<unsigned long long>(r));
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Creates a temporary file beside `target` that no one else can have prepared: its name is
// unpredictable, and creating it exclusively neither follows a link nor opens an existing file.
// It is returned locked, which tells RemoveLeftovers that its writer is still at work.
int CreateTempFile(const std::string& target, std::string& tmp, std::string& error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = target + std::string(kTempInfix) + RandomSuffix();
        const int fd =
            ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            error = std::strerror(errno);
            return -1;
        }
        int r;
        while ((r = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        // A file system that cannot lock leaves the file unlocked, which only keeps cleanups
        // from telling it from a leftover: they take no file whose lock they cannot take.
        if (r != 0 && LockingUnsupported(errno)) return fd;
        // A cleanup that came between creating and locking may have removed the name.
        struct stat opened {
        }, named{};
        if (r == 0 && ::fstat(fd, &opened) == 0 && ::lstat(tmp.c_str(), &named) == 0 &&
            SameFile(opened, named))
            return fd;
        if (r != 0) ::unlink(tmp.c_str());
        ::close(fd);
    }
    error = "cannot create a temporary file";
    return -1;
}

// Removes the temporary files of `target` whose writers are gone: a writer holds the lock on its
// file until it has renamed it, so a file whose lock can be taken at once is a leftover. Links
// are never followed, and a name is removed only while it still names the locked file.
void RemoveLeftovers(const std::string& target) {
    const std::string folder = FolderOf(target);
    const size_t slash = target.rfind('/');
    const std::string prefix =
        (slash == std::string::npos ? target : target.substr(slash + 1)) + std::string(kTempInfix);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix)) continue;
        const std::string path = folder + "/" + std::string(name);
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened {
        }, named{};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            SameFile(opened, named))
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

} // namespace

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string& error,
                     const TAtomicWriteOptions& options) {
    TAtomicFileWriter writer;
    if (!writer.Open(path, error, options)) return false;
    writer.Write(bytes);
    return writer.Commit(error);
}

namespace {

constexpr size_t kWriteChunk = 1 << 16;

} // namespace

TAtomicFileWriter::~TAtomicFileWriter() {
    Discard();
}

void TAtomicFileWriter::Discard() {
    if (fd_ < 0) return;
    ::unlink(tmp_.c_str());
    ::close(fd_);
    fd_ = -1;
}

bool TAtomicFileWriter::Open(const std::string& path, std::string& error,
                             const TAtomicWriteOptions& options) {
    Discard();
    error_.clear();
    buffer_.clear();
    path_ = path;
    expected_ = options.Expected;
    if (!FollowLinks(path, target_, error)) return false;
    if (options.RemoveLeftovers) RemoveLeftovers(target_);
    // The descriptor, and with it the lock, is kept until the rename is done.
    fd_ = CreateTempFile(target_, tmp_, error);
    if (fd_ < 0) return false;
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0) {
        // The new file takes the place of the old one: same owner, group and permissions (the
        // mode after the owner, since changing the owner clears set-user-ID bits).
        std::string failure;
        if (::fchown(fd_, st.st_uid, st.st_gid) != 0)
            failure =
                Format("cannot keep the owner and group of %s (%s)", target_, std::strerror(errno));
        else if (::fchmod(fd_, st.st_mode & 07777) != 0)
            failure = std::strerror(errno);
        if (!failure.empty()) {
            error = failure;
            Discard();
            return false;
        }
    }
    return true;
}

void TAtomicFileWriter::Write(std::string_view bytes) {
    if (fd_ < 0 || !error_.empty()) return;
    if (buffer_.size() + bytes.size() > kWriteChunk) Flush();
    if (bytes.size() > kWriteChunk)
        WriteOut(bytes); // a large piece goes out as it is
    else
        buffer_ += bytes;
}

void TAtomicFileWriter::Flush() {
    WriteOut(buffer_);
    buffer_.clear();
}

void TAtomicFileWriter::WriteOut(std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size() && error_.empty()) {
        ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno != EINTR) error_ = std::strerror(errno);
            continue;
        }
        done += static_cast<size_t>(n);
    }
}

bool TAtomicFileWriter::Commit(std::string& error) {
    if (fd_ < 0) {
        error = error_.empty() ? "not open" : error_;
        return false;
    }
    Flush();
    if (error_.empty() && ::fsync(fd_) != 0) error_ = std::strerror(errno);
    if (error_.empty() && expected_) {
        // As late as it can be asked: whatever changed the file since it was read would be lost.
        struct stat now {};
        std::string bytesNow, readError;
        if (::stat(target_.c_str(), &now) != 0 ||
            TFileIdentity{static_cast<uint64_t>(now.st_dev), static_cast<uint64_t>(now.st_ino)} !=
                expected_->Identity)
            error_ = Format("%s was replaced on disk since it was read", path_);
        else if (!ReadFileBytes(target_, bytesNow, readError) || bytesNow != expected_->Bytes)
            error_ = Format("%s changed on disk since it was read", path_);
    }
    if (error_.empty() && ::rename(tmp_.c_str(), target_.c_str()) != 0)
        error_ = std::strerror(errno);
    if (!error_.empty()) {
        error = error_;
        Discard();
        return false;
    }
    ::close(fd_);
    fd_ = -1;
    // The rename lasts a crash only once the folder is written. It has happened either way, so a
    // folder that cannot be synced (some file systems refuse) does not make the write fail.
    const int dirFd = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace wf
