#include "lsp/text_edits.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace wf::lsp {
namespace {

using nlohmann::json;

// Applies a line-range edit the way a client does, to check that it gives the new text.
std::string Apply(const std::string& text, const json& edit) {
    auto offsetOf = [&](const json& p) {
        size_t offset = 0;
        for (int line = 0; line < p["line"].get<int>(); ++line) {
            size_t nl = text.find('\n', offset);
            if (nl == std::string::npos) return text.size();
            offset = nl + 1;
        }
        return offset + p["character"].get<size_t>(); // ASCII lines only below
    };
    const size_t start = offsetOf(edit["range"]["start"]), end = offsetOf(edit["range"]["end"]);
    return text.substr(0, start) + edit["newText"].get<std::string>() + text.substr(end);
}

TEST(LineRangeEditTest, ReplacesOnlyTheLinesThatDiffer) {
    struct Case {
        const char* Before;
        const char* After;
        int StartLine, EndLine, EndCharacter;
    };
    const Case cases[] = {
        {"a\nb\nc\n", "a\nB\nc\n", 1, 2, 0},
        {"a\nb\nc\n", "a\nc\n", 1, 2, 0},                // a line removed
        {"a\nc\n", "a\nb\nc\n", 1, 1, 0},                // a line inserted
        {"a\nb", "a\nbb", 1, 1, 1},                      // last line without a line break
        {"a\nb", "a\nb\n", 1, 1, 1},                     // a line break added at the end
        {"a\r\nb\r\nc\r\n", "a\r\nc\r\nb\r\n", 1, 3, 0}, // CR LF kept as it is
        {"", "unit U;\n", 0, 0, 0},
        {"x\n", "", 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Before);
        const json edit = LineRangeEdit(c.Before, c.After, TPositionEncoding::Utf16);
        ASSERT_TRUE(edit.is_object());
        EXPECT_EQ(edit["range"]["start"], json({{"line", c.StartLine}, {"character", 0}}));
        EXPECT_EQ(edit["range"]["end"], json({{"line", c.EndLine}, {"character", c.EndCharacter}}));
        EXPECT_EQ(Apply(c.Before, edit), c.After);
    }
    EXPECT_TRUE(LineRangeEdit("same\n", "same\n", TPositionEncoding::Utf16).is_null());
}

TEST(LineRangeEditTest, EndOfALastLineCountsInTheNegotiatedUnits) {
    // "é𝄞" is 3 UTF-16 units, 6 UTF-8 bytes, 2 code points.
    const std::string before = "x\n\xC3\xA9\xF0\x9D\x84\x9E", after = "x\n";
    EXPECT_EQ(LineRangeEdit(before, after, TPositionEncoding::Utf16)["range"]["end"]["character"],
              3);
    EXPECT_EQ(LineRangeEdit(before, after, TPositionEncoding::Utf8)["range"]["end"]["character"],
              6);
    EXPECT_EQ(LineRangeEdit(before, after, TPositionEncoding::Utf32)["range"]["end"]["character"],
              2);
}

} // namespace
} // namespace wf::lsp
