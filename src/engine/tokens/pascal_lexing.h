#pragma once
// Character classes and token ends of Pascal text, shared by the tokenizer's full step and its
// cheap step for statements.
#include "common/text.h"
#include "engine/tokens/token_kinds.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace wf::pascal_lexing {

enum CharClass : uint8_t { ccOther, ccIdent, ccDigit, ccHigh };

struct CharTable {
    uint8_t cls[256];
    bool hex[256];
    bool identPart[256]; // ASCII letters, digits and '_'
    constexpr CharTable() : cls(), hex(), identPart() {
        for (int c = 0; c < 256; ++c) {
            cls[c] = ccOther;
            hex[c] = false;
            identPart[c] = false;
        }
        for (int c = 'a'; c <= 'z'; ++c) cls[c] = ccIdent;
        for (int c = 'A'; c <= 'Z'; ++c) cls[c] = ccIdent;
        cls[static_cast<int>('_')] = ccIdent;
        for (int c = '0'; c <= '9'; ++c) cls[c] = ccDigit, hex[c] = true;
        for (int c = 'a'; c <= 'f'; ++c) hex[c] = true;
        for (int c = 'A'; c <= 'F'; ++c) hex[c] = true;
        for (int c = 128; c < 256; ++c) cls[c] = ccHigh;
        for (int c = 0; c < 128; ++c) identPart[c] = cls[c] == ccIdent || cls[c] == ccDigit;
    }
};
inline constexpr CharTable kChars;

inline uint8_t ClassOf(char c) {
    return kChars.cls[static_cast<unsigned char>(c)];
}
inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
inline bool IsHex(char c) {
    return kChars.hex[static_cast<unsigned char>(c)];
}

// The end of the run of ASCII letters, digits and '_' from `from`, at most the line's end `n`.
// When more than the line may be read (`readable` bytes from `p`), the byte after the line, a
// line break or a NUL, ends the run, and no bound is checked per byte.
inline size_t IdentPartEnd(const char* p, size_t from, size_t n, size_t readable) {
#if defined(__SSE2__)
    // Sixteen bytes at a time while they may be read: no branch per byte, and none that depends
    // on the name's length below sixteen.
    while (from + 16 <= readable) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from));
        const auto inRange = [](__m128i v, char lo, int count) { // lo <= v < lo + count
            const __m128i t =
                _mm_xor_si128(_mm_sub_epi8(v, _mm_set1_epi8(lo)), _mm_set1_epi8(char(0x80)));
            return _mm_cmplt_epi8(t, _mm_set1_epi8(static_cast<char>(count - 128)));
        };
        const __m128i ident =
            _mm_or_si128(_mm_or_si128(inRange(x, '0', 10), _mm_cmpeq_epi8(x, _mm_set1_epi8('_'))),
                         inRange(_mm_or_si128(x, _mm_set1_epi8(0x20)), 'a', 26));
        const unsigned stop = ~static_cast<unsigned>(_mm_movemask_epi8(ident)) & 0xFFFFu;
        if (stop) return std::min(from + static_cast<size_t>(__builtin_ctz(stop)), n);
        from += 16;
    }
#endif
    if (readable > n) {
        while (kChars.identPart[static_cast<unsigned char>(p[from])]) ++from;
        return from;
    }
    while (from < n && kChars.identPart[static_cast<unsigned char>(p[from])]) ++from;
    return from;
}

inline size_t FindParenStarClose(std::string_view line, size_t from) {
    const char* p = line.data();
    size_t n = line.size();
    while (from + 1 < n) {
        auto* star = static_cast<const char*>(std::memchr(p + from, '*', n - from - 1));
        if (!star) return std::string_view::npos;
        size_t i = static_cast<size_t>(star - p);
        if (p[i + 1] == ')') return i;
        from = i + 1;
    }
    return std::string_view::npos;
}

inline size_t FindBraceClose(std::string_view line, size_t from) {
    if (from >= line.size()) return std::string_view::npos;
    auto* p = static_cast<const char*>(std::memchr(line.data() + from, '}', line.size() - from));
    return p ? static_cast<size_t>(p - line.data()) : std::string_view::npos;
}

// The end of a number starting at `start` ($hex, %binary, decimal or real); `format` receives
// its kind.
inline size_t NumberEnd(std::string_view line, size_t start, uint8_t& format) {
    const size_t n = line.size();
    size_t i = start;
    if (line[i] == '$') {
        ++i;
        while (i < n && (IsHex(line[i]) || (line[i] == '_' && i > start + 1))) ++i;
        format = nfHexadecimal;
        return i;
    }
    if (line[i] == '%') {
        ++i;
        while (i < n && (line[i] == '0' || line[i] == '1' || line[i] == '_')) ++i;
        format = nfDecimal;
        return i;
    }
    format = nfDecimal;
    // Digit separators ('_' after a digit) belong to the number.
    while (i < n && (IsDigit(line[i]) || (line[i] == '_' && i > start))) ++i;
    if (i + 1 < n && line[i] == '.' && IsDigit(line[i + 1])) {
        format = nfReal;
        ++i;
        while (i < n && (IsDigit(line[i]) || line[i] == '_')) ++i;
    }
    if (i < n && (line[i] == 'E' || line[i] == 'e')) {
        format = nfReal;
        ++i;
        if (i < n && line[i] == '-') ++i;
        while (i < n && IsDigit(line[i])) ++i;
    }
    return i;
}

inline size_t QuoteRun(std::string_view line, size_t start) {
    size_t run = 0;
    while (start + run < line.size() && line[start + run] == '\'') ++run;
    return run;
}

// An odd run of three or more quotes that ends its line may open a string of several lines.
inline bool MayOpenMultiLineString(std::string_view line, size_t start) {
    if (line[start] != '\'') return false;
    const size_t run = QuoteRun(line, start);
    return run >= 3 && (run & 1) && TrimView(line.substr(start + run)).empty();
}

// The end of the one-line string (quoted parts and #chars) at `start`; false when a quote is
// not closed on the line (`end` is then the line's end).
inline bool StringEnd(std::string_view line, size_t start, size_t& end) {
    const size_t n = line.size();
    size_t i = start;
    while (i < n) {
        char c = line[i];
        if (c == '\'') {
            size_t j = i + 1;
            for (;;) {
                auto* q = static_cast<const char*>(j < n ? std::memchr(line.data() + j, '\'', n - j)
                                                         : nullptr);
                if (!q) {
                    end = n;
                    return false;
                }
                size_t k = static_cast<size_t>(q - line.data());
                if (k + 1 < n && line[k + 1] == '\'') {
                    j = k + 2;
                    continue;
                }
                i = k + 1;
                break;
            }
        } else if (c == '#') {
            ++i;
            if (i < n && line[i] == '$') {
                ++i;
                while (i < n && IsHex(line[i])) ++i;
            } else {
                while (i < n && IsDigit(line[i])) ++i;
            }
        } else {
            break;
        }
    }
    end = i;
    return true;
}

} // namespace wf::pascal_lexing
