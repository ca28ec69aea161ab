#include "common/text_loading.h"

#include "common/utf8.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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

std::string FromUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](size_t i) -> char32_t {
        auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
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
        if (u >= 0xD800 && u <= 0xDFFF) u = 0xFFFD; // lone surrogate
        utf8::Append(out, u);
    }
    return out;
}

} // namespace

const char* EncodingName(SourceEncoding e) {
    switch (e) {
    case SourceEncoding::Utf8: return "UTF-8";
    case SourceEncoding::Utf8Bom: return "UTF-8 with BOM";
    case SourceEncoding::Utf16LE: return "UTF-16LE";
    case SourceEncoding::Utf16BE: return "UTF-16BE";
    case SourceEncoding::Windows1252: return "Windows-1252";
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
            r.text = FromWindows1252(rest);
            r.encoding = SourceEncoding::Windows1252;
        }
        return r;
    }
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        r.text = FromUtf16(bytes.substr(2), false);
        r.encoding = SourceEncoding::Utf16LE;
        return r;
    }
    if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF') {
        r.text = FromUtf16(bytes.substr(2), true);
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

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = "Is a directory";
        return false;
    }
    // Read straight into the string; a file that grows meanwhile is read to its new end.
    size_t size = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
    bytes.resize(size + 1);
    size_t done = 0;
    for (;;) {
        if (done == bytes.size()) bytes.resize(bytes.size() * 2 + 4096);
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    ::close(fd);
    return true;
}

LoadResult LoadTextFile(const std::string& path) {
    LoadResult r;
    std::string bytes;
    if (!ReadFileBytes(path, bytes, r.error)) return r;
    const bool mayHaveMark =
        !bytes.empty() && (bytes[0] == '\xEF' || bytes[0] == '\xFF' || bytes[0] == '\xFE');
    if (!mayHaveMark && utf8::IsValid(bytes)) {
        // The common case: plain UTF-8 (or ASCII) is used as it was read, without a copy.
        r.decoded = DecodedText{std::move(bytes), SourceEncoding::Utf8};
        return r;
    }
    r.decoded = DecodeSourceBytes(bytes);
    return r;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string& error) {
    std::string tmp = path + ".wf-tmp-" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

} // namespace wf
