// Format passes its arguments type-erased; each must still print as printf would print its type.
#include "common/format.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace wf {
namespace {

// Each case tells argument types apart. -1 prints eight hex digits as int and sixteen as int64_t,
// and uint8_t 200 stays 200. 'q' is a character under %c and 113 under %d, and a bool prints its
// word under %s.
TEST(FormatTest, ArgumentsKeepTheirTypes) {
    const std::string text = "abc";
    const std::string_view view = "view";
    EXPECT_EQ(Format("%s|%s|%s", text, view, "literal"), "abc|view|literal");
    EXPECT_EQ(Format("%x|%x", -1, int64_t(-1)), "ffffffff|ffffffffffffffff");
    EXPECT_EQ(Format("%d|%d|%u", size_t(42), uint8_t(200), 7u), "42|200|7");
    EXPECT_EQ(Format("%c|%d", 'q', 'q'), "q|113");
    EXPECT_EQ(Format("%s|%d", true, false), "true|0");
    EXPECT_EQ(Format("%5.2f|%-4s|%3d", 3.14159, "ab", 7), " 3.14|ab  |  7");
    EXPECT_EQ(Format("100%%"), "100%");
    EXPECT_EQ(Format("%s", static_cast<const char*>(nullptr)), "(null)");
}

// 1.0/3 needs sixteen digits to read back, while 100.0 drops its fraction and 1e16 takes exponent
// form. The second check proves that each text reads back through std::stod as the same double.
TEST(FormatTest, ShortestTextReadsBackAsTheSameDouble) {
    const std::pair<double, const char*> cases[] = {{0.1, "0.1"},
                                                    {100.0, "100"},
                                                    {-2.5, "-2.5"},
                                                    {1e16, "1e+16"},
                                                    {1.0 / 3, "0.3333333333333333"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(ShortestText(value), text);
        EXPECT_EQ(std::stod(ShortestText(value)), value);
    }
}

} // namespace
} // namespace wf
