#include "common/text_loading.h"
#include "lsp/positions.h"
#include "support/temp_folder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace wf::lsp {
namespace {

using enum TPositionEncoding;

struct TColumnCase {
    const char* Line;
    int32_t Column; // 1-based code points
    TPositionEncoding Encoding;
    int32_t Character;
};

// "é" is 2 bytes and one UTF-16 unit; "😀" (outside the BMP) is 4 bytes and a surrogate pair.
const TColumnCase kColumnCases[] = {
    {"abc", 1, Utf16, 0},
    {"abc", 4, Utf16, 3},
    {"caf\xC3\xA9 x", 6, Utf16, 5},
    {"caf\xC3\xA9 x", 6, Utf8, 6},
    {"{\xF0\x9F\x98\x80} TFoo", 5, Utf16, 5},
    {"{\xF0\x9F\x98\x80} TFoo", 5, Utf8, 7},
    {"{\xF0\x9F\x98\x80} TFoo", 5, Utf32, 4},
    {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80x", 3, Utf16, 4},
};

TEST(Positions, ColumnsAndCharactersConvertBothWays) {
    for (const TColumnCase& c : kColumnCases) {
        SCOPED_TRACE(std::string(c.Line) + " col " + std::to_string(c.Column) + " as " +
                     std::string(EncodingKindName(c.Encoding)));
        EXPECT_EQ(CharacterOfColumn(c.Line, c.Column, c.Encoding), c.Character);
        EXPECT_EQ(ColumnOfCharacter(c.Line, c.Character, c.Encoding), c.Column);
    }
}

TEST(Positions, OffsetsInsideACharacterOrBeyondTheLineAreClamped) {
    const std::string line = "a\xF0\x9F\x98\x80z"; // a, 😀, z
    // UTF-16 character 2 is the low half of the pair: it belongs to the emoji (column 2).
    EXPECT_EQ(ColumnOfCharacter(line, 2, Utf16), 2);
    EXPECT_EQ(ByteOfCharacter(line, 2, Utf16), 1u);
    // A UTF-8 offset inside the 4-byte sequence never splits it.
    EXPECT_EQ(ByteOfCharacter(line, 3, Utf8), 1u);
    EXPECT_EQ(ByteOfCharacter(line, 3, Utf16), 5u);
    EXPECT_EQ(ColumnOfCharacter(line, 99, Utf16), 4);
    EXPECT_EQ(ByteOfCharacter(line, 99, Utf16), line.size());
    EXPECT_EQ(CharacterOfColumn(line, 99, Utf16), 4);
}

TEST(Positions, Windows1252FileCountsCharactersNotBytes) {
    // "s := 'Größe €';" in Windows-1252: ö, ß and € are one byte each on disk.
    const std::string bytes = "s := 'Gr\xF6\xDF"
                              "e \x80';\r\n";
    test::TTempFolder folder("positions");
    LoadResult loaded = LoadTextFile(folder.Write("cp1252.pas", bytes));
    ASSERT_TRUE(loaded.decoded);
    ASSERT_EQ(loaded.decoded->encoding, SourceEncoding::Windows1252);
    std::string line = loaded.decoded->text.substr(0, loaded.decoded->text.find('\r'));
    // The closing quote is column 14 (1-based code points).
    const int32_t quote = 14;
    ASSERT_EQ(line.substr(ByteOfCharacter(line, 13, Utf16), 1), "'");
    EXPECT_EQ(CharacterOfColumn(line, quote, Utf16), 13);
    EXPECT_EQ(CharacterOfColumn(line, quote, Utf32), 13);
    // ö and ß are 2 bytes in UTF-8, € is 3.
    EXPECT_EQ(CharacterOfColumn(line, quote, Utf8), 17);
    EXPECT_EQ(ColumnOfCharacter(line, 17, Utf8), quote);
}

} // namespace
} // namespace wf::lsp
