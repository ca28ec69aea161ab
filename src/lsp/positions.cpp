/*
 * Converts between the model's 1-based code-point columns and the protocol's 0-based code-unit
 * offsets by decoding a UTF-8 line one code point at a time and adding up each point's width in
 * the negotiated encoding. CharacterOfColumn walks forward a fixed number of code points.
 * ColumnOfCharacter and ByteOfCharacter share Walk, which stops before the first code point whose
 * end would pass the requested offset.
 */
#include "lsp/positions.h"

#include "common/utf8.h"

namespace wf::lsp {

namespace {

// Width of one code point in units of the encoding: its UTF-8 byte count, two UTF-16 units for a
// point above 0xFFFF (a surrogate pair), otherwise one.
int32_t UnitsOf(char32_t cp, int byteLength, TPositionEncoding encoding) {
    switch (encoding) {
    case TPositionEncoding::Utf8: return byteLength;
    case TPositionEncoding::Utf16: return cp > 0xFFFF ? 2 : 1;
    case TPositionEncoding::Utf32: return 1;
    }
    return 1;
}

// Walks the line one code point at a time until `stop(units before it)` says so; answers the
// byte offset and the number of code points passed.
template <class Stop>
size_t Walk(std::string_view line, TPositionEncoding encoding, int32_t& codePoints, Stop stop) {
    size_t at = 0;
    int32_t units = 0;
    codePoints = 0;
    while (at < line.size()) {
        int length = 1;
        char32_t cp = utf8::Decode(line, at, length);
        // A reported length below 1 still advances one byte, so the walk always moves forward.
        if (length < 1) length = 1;
        int32_t next = units + UnitsOf(cp, length, encoding);
        // stop sees the units before and after this code point; breaking here leaves it uncounted,
        // so `at` is its first byte.
        if (stop(units, next)) break;
        units = next;
        at += size_t(length);
        ++codePoints;
    }
    return at;
}

} // namespace

std::string_view EncodingKindName(TPositionEncoding encoding) {
    switch (encoding) {
    case TPositionEncoding::Utf8: return "utf-8";
    case TPositionEncoding::Utf16: return "utf-16";
    case TPositionEncoding::Utf32: return "utf-32";
    }
    return "utf-16";
}

// Sums the widths of the first column - 1 code points, so a column of 1 or less gives 0; the loop
// ends early at the line end. Example in UTF-16 for "a😀b" at column 3: "a" adds 1 and the emoji
// adds 2, giving 3.
int32_t CharacterOfColumn(std::string_view line, int32_t column, TPositionEncoding encoding) {
    int32_t units = 0;
    int32_t seen = 0;
    size_t at = 0;
    while (at < line.size() && seen < column - 1) {
        int length = 1;
        char32_t cp = utf8::Decode(line, at, length);
        if (length < 1) length = 1;
        units += UnitsOf(cp, length, encoding);
        at += size_t(length);
        ++seen;
    }
    return units;
}

int32_t ColumnOfCharacter(std::string_view line, int32_t character, TPositionEncoding encoding) {
    int32_t passed = 0;
    // An offset inside a code point stops before it, so it lands on that point: in UTF-16 "a😀b",
    // offset 2 (mid pair) passes only "a" and gives column 2.
    Walk(line, encoding, passed, [&](int32_t, int32_t after) { return after > character; });
    return passed + 1;
}

size_t ByteOfCharacter(std::string_view line, int32_t character, TPositionEncoding encoding) {
    int32_t passed = 0;
    return Walk(line, encoding, passed, [&](int32_t, int32_t after) { return after > character; });
}

} // namespace wf::lsp
