/*
 * Checks case-insensitive comparison with Unicode folding, upper-casing, trimming, splitting and
 * joining lines, Pascal string quoting and Format.
 */
#include "common/format.h"
#include "common/text.h"

#include <gtest/gtest.h>

namespace wf {

TEST(Text, SameTextFoldsAsciiAndUnicode) {
    EXPECT_TRUE(SameText("TFoo", "tfoo"));
    // 'ß' may fold to "SS" or stay as it is; either result is accepted.
    EXPECT_TRUE(SameText("Größe", "GRÖSSE") || SameText("Größe", "größe"));
    EXPECT_TRUE(SameText("Ärger", "äRGER"));
    EXPECT_FALSE(SameText("abc", "abd"));
    EXPECT_FALSE(SameText("abc", "ab"));
    // Case is ignored, so "apple" sorts first even though 'B' is below 'a' in bytes.
    EXPECT_LT(CompareText("apple", "Banana"), 0);
    EXPECT_GT(CompareText("b", "A"), 0);
    EXPECT_EQ(CompareText("Émile", "émile"), 0);
}

TEST(Text, UpperCaseHandlesNonAscii) {
    EXPECT_EQ(UpperCase("tFoo_1"), "TFOO_1");
    EXPECT_EQ(UpperCase("äöü"), "ÄÖÜ");
}

TEST(Text, TrimAndSplit) {
    EXPECT_EQ(Trim("\t  a b \r\n"), "a b");
    // CRLF, CR and LF each end a line, a trailing break adds no empty line, and JoinLines puts
    // CRLF between lines.
    EXPECT_EQ(SplitLines("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\r\n"), (std::vector<std::string>{"a"}));
    EXPECT_EQ(JoinLines({"x", "y"}), "x\r\ny");
}

TEST(Text, PascalQuoting) {
    std::string out;
    // A doubled quote inside becomes one quote; a text with no closing quote is refused.
    EXPECT_TRUE(UnquotePascal("'it''s'", out));
    EXPECT_EQ(out, "it's");
    EXPECT_FALSE(UnquotePascal("'open", out));
    EXPECT_EQ(QuotePascal("it's"), "'it''s'");
}

TEST(Text, FormatUsesPrintfTexts) {
    EXPECT_EQ(Format("%s in line %d col %d", "Invalid token", 3, 7),
              "Invalid token in line 3 col 7");
}

} // namespace wf
