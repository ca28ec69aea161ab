#pragma once
// Character classes of the C-like tokenizers: ASCII digits, and identifiers whose letters may be
// any Unicode letter (decoded from UTF-8).
#include "common/utf8.h"

#include <cstddef>
#include <string_view>

namespace wf::identchars {

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
inline bool IsHex(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
inline bool IsIdentStart(std::string_view s, size_t i, int& len) {
    auto c = static_cast<unsigned char>(s[i]);
    len = 1;
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    return utf8::IsLetter(utf8::Decode(s, i, len));
}
inline bool IsIdentChar(std::string_view s, size_t i, int& len) {
    if (IsDigit(s[i])) {
        len = 1;
        return true;
    }
    return IsIdentStart(s, i, len);
}

inline size_t ScanIdentEnd(std::string_view s, size_t i) {
    int len = 1;
    while (i < s.size() && IsIdentChar(s, i, len)) i += static_cast<size_t>(len);
    return i;
}

} // namespace wf::identchars
