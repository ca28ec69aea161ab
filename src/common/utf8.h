#pragma once
// Small UTF-8 helpers. Text inside the system is UTF-8; columns count code points.
#include <cstdint>
#include <string>
#include <string_view>

namespace wf::utf8 {

inline bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Decodes the code point at s[i] and stores its byte length in len (1 for a malformed byte).
char32_t Decode(std::string_view s, size_t i, int& len);

void Append(std::string& out, char32_t cp);

// Number of code points in s.
size_t Length(std::string_view s);

// Byte offset of the code point with 0-based index `index` (s.size() when past the end).
size_t OffsetOfIndex(std::string_view s, size_t index);

// Code point index of byte offset `offset`.
size_t IndexOfOffset(std::string_view s, size_t offset);

bool IsAscii(std::string_view s);
bool IsValid(std::string_view s);

// Unicode letter (general category L*).
bool IsLetter(char32_t cp);

} // namespace wf::utf8
