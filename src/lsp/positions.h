#pragma once
// Columns in two worlds: the model counts code points from 1, the protocol counts code units of
// the negotiated encoding from 0 (UTF-16 unless the client agrees to UTF-8 or UTF-32).
#include <cstdint>
#include <string_view>

namespace wf::lsp {

enum class TPositionEncoding { Utf8, Utf16, Utf32 };

// "utf-8", "utf-16", "utf-32".
std::string_view EncodingKindName(TPositionEncoding encoding);

// The protocol character offset of a 1-based code-point column of a UTF-8 line. Columns beyond
// the line end count as the line end.
int32_t CharacterOfColumn(std::string_view line, int32_t column, TPositionEncoding encoding);
// The 1-based code-point column of a protocol character offset. An offset inside a character
// (half a surrogate pair, a byte inside a sequence) counts as that character; offsets beyond
// the line end count as the line end.
int32_t ColumnOfCharacter(std::string_view line, int32_t character, TPositionEncoding encoding);
// The byte offset in a UTF-8 line of a protocol character offset, rounded like ColumnOfCharacter.
size_t ByteOfCharacter(std::string_view line, int32_t character, TPositionEncoding encoding);

} // namespace wf::lsp
