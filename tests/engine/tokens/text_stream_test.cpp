// Line splitting of text read as one string: CR LF, lone CR and lone LF all end a line, wherever
// they fall in the blocks the search reads at once.
#include "engine/tokens/text_stream.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace wf {
namespace {

struct TLinesCase {
    std::string Text;
    std::vector<std::string> Lines;
    bool Irregular;
};

std::vector<std::string> ReadAll(TTextString& s) {
    std::vector<std::string> lines;
    while (!s.Eof()) lines.emplace_back(s.ReadLine());
    return lines;
}

TEST(TextString, SplitsLinesAtEveryKindOfBreak) {
    const std::string a15(15, 'a'), b16(16, 'b'), c17(17, 'c'), d40(40, 'd');
    const TLinesCase cases[] = {
        {"one\r\ntwo\r\n", {"one", "two"}, false},
        {"one\r\ntwo", {"one", "two"}, false},
        {"one\ntwo\n", {"one", "two"}, true},
        {"one\rtwo", {"one", "two"}, true},
        {"one\r\r\ntwo", {"one", "", "two"}, true},
        {"\r\n\r\n", {"", ""}, false},
        {a15 + "\r\n" + b16 + "\n" + c17 + "\r" + d40, {a15, b16, c17, d40}, true},
        {d40 + "\r\n" + d40 + "\r\n", {d40, d40}, false},
        {b16 + b16 + "\r\n", {b16 + b16}, false},
    };
    for (const TLinesCase& c : cases) {
        TTextString s(c.Text);
        EXPECT_EQ(ReadAll(s), c.Lines) << c.Text;
        EXPECT_EQ(s.IrregularLineBreaks(), c.Irregular) << c.Text;
        EXPECT_EQ(s.GetLineNr(), static_cast<int>(c.Lines.size())) << c.Text;
    }
}

TEST(TextString, TellsWhetherTheLineReadLastIsAscii) {
    // Non-ASCII bytes before, at and after a block's boundary, and right after a line break in
    // the same block (which belongs to the next line).
    const std::string a15(15, 'a'), a40(40, 'a');
    const struct {
        std::string Text;
        std::vector<bool> Ascii;
    } cases[] = {
        {"abc\n\xc3\xa4", {true, false}},
        {"\xc3\xa4\nabc", {false, true}},
        {a15 + "\xc3\xa4\r\n" + a40, {false, true}},
        {a40 + "\xc3\xa4" + a15 + "\r\nx", {false, true}},
        {a40 + "\r\n\xc3\xa4" + a40, {true, false}},
        {"", {}},
    };
    for (const auto& c : cases) {
        TTextString s(c.Text);
        std::vector<bool> ascii;
        while (!s.Eof()) {
            s.NextLine();
            ascii.push_back(s.LastLineAscii());
        }
        EXPECT_EQ(ascii, c.Ascii) << c.Text;
    }
}

} // namespace
} // namespace wf
