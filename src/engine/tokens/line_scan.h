#pragma once
// Runs of identifier characters in a line, sixteen bytes at a time. A line of a
// loaded text is followed by the rest of the text, so a block that starts inside the line may be
// read whole when `readable` (the bytes that may be read from `p` on) allows; the result is never
// past the line's end `n`. Without enough readable bytes, and without SSE2, byte by byte.
#include <cstddef>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace wf::line_scan {

// The end of the run of ASCII letters, digits and '_' that starts at `from`, at most `n`.
inline size_t IdentPartEnd(const char* p, size_t from, size_t n, size_t readable) {
#ifdef __SSE2__
    // Signed comparisons of shifted bytes test the ranges 'a'..'z' (after OR-ing 0x20, which
    // lower-cases letters) and '0'..'9'.
    const __m128i caseBit = _mm_set1_epi8(0x20);
    const __m128i toLetters = _mm_set1_epi8(static_cast<char>(0x80 - 'a'));
    const __m128i letterLimit = _mm_set1_epi8(static_cast<char>(-128 + 26));
    const __m128i toDigits = _mm_set1_epi8(static_cast<char>(0x80 - '0'));
    const __m128i digitLimit = _mm_set1_epi8(static_cast<char>(-128 + 10));
    const __m128i underscore = _mm_set1_epi8('_');
    while (from < n && from + 16 <= readable) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from));
        const __m128i letter =
            _mm_cmplt_epi8(_mm_add_epi8(_mm_or_si128(v, caseBit), toLetters), letterLimit);
        const __m128i digit = _mm_cmplt_epi8(_mm_add_epi8(v, toDigits), digitLimit);
        const __m128i ident =
            _mm_or_si128(_mm_or_si128(letter, digit), _mm_cmpeq_epi8(v, underscore));
        const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(ident)) & 0xFFFFu;
        if (other) {
            const size_t at = from + static_cast<size_t>(__builtin_ctz(other));
            return at < n ? at : n;
        }
        from += 16;
    }
    if (from >= n) return n;
#endif
    while (from < n) {
        const unsigned c = static_cast<unsigned char>(p[from]);
        if ((c | 0x20u) - 'a' >= 26u && c - '0' >= 10u && c != '_') break;
        ++from;
    }
    return from;
}

} // namespace wf::line_scan
