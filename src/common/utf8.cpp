#include "common/utf8.h"

#include <cstring>
#include <utf8proc.h>

namespace wf::utf8 {

char32_t Decode(std::string_view s, size_t i, int& len) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        len = 1;
        return c;
    }
    utf8proc_int32_t cp = 0;
    auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(s.data() + i),
                              static_cast<utf8proc_ssize_t>(s.size() - i), &cp);
    if (n <= 0) {
        len = 1;
        return 0xFFFD;
    }
    len = static_cast<int>(n);
    return static_cast<char32_t>(cp);
}

void Append(std::string& out, char32_t cp) {
    utf8proc_uint8_t buf[4];
    auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(cp), buf);
    out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
}

size_t Length(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s) n += !IsContinuation(c);
    return n;
}

size_t OffsetOfIndex(std::string_view s, size_t index) {
    size_t i = 0;
    for (; i < s.size(); ++i) {
        if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
            if (index == 0) return i;
            --index;
        }
    }
    return s.size();
}

size_t IndexOfOffset(std::string_view s, size_t offset) {
    if (offset > s.size()) offset = s.size();
    size_t n = 0;
    for (size_t i = 0; i < offset; ++i) n += !IsContinuation(static_cast<unsigned char>(s[i]));
    return n;
}

namespace {

constexpr uint64_t kHighBits = 0x8080808080808080ull;

uint64_t Load8(const char* p) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

uint32_t Load4(const char* p) {
    uint32_t word;
    std::memcpy(&word, p, 4);
    return word;
}

// The length of the ASCII run that `p` starts with, or a little less: it stops at the start of
// the eight-byte word that holds the first other byte.
size_t AsciiRun(const char* p, size_t n) {
    size_t i = 0;
    // Four words a step: a source file is mostly ASCII, and this is the whole cost of reading it.
    for (; i + 32 <= n; i += 32)
        if ((Load8(p + i) | Load8(p + i + 8) | Load8(p + i + 16) | Load8(p + i + 24)) & kHighBits)
            break;
    for (; i + 8 <= n; i += 8)
        if (Load8(p + i) & kHighBits) break;
    return i;
}

} // namespace

bool IsAscii(std::string_view s) {
    const char* p = s.data();
    const size_t n = s.size();
    // Short texts (a line, a name) are read in one or two loads that may overlap.
    if (n >= 8) return AsciiRun(p, n) + 8 > n && !(Load8(p + n - 8) & kHighBits);
    if (n >= 4) return !((Load4(p) | Load4(p + n - 4)) & 0x80808080u);
    for (size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
    return true;
}

bool IsValid(std::string_view s) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        i += AsciiRun(s.data() + i, n - i);
        if (i >= n) break;
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        utf8proc_int32_t cp = 0;
        auto len = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(s.data() + i),
                                    static_cast<utf8proc_ssize_t>(n - i), &cp);
        if (len <= 0) return false;
        i += static_cast<size_t>(len);
    }
    return true;
}

bool IsLetter(char32_t cp) {
    if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(cp))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO: return true;
    default: return false;
    }
}

} // namespace wf::utf8
