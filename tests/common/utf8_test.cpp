#include "common/utf8.h"

#include <gtest/gtest.h>
#include <string>

namespace wf {

// The scans read several bytes at a time: a byte of any kind at any place of a text of any
// length must be seen, in the first word, in the words between and in the short or overlapping
// rest.
TEST(Utf8, EveryByteIsSeenWhateverItsPlace) {
    struct Case {
        std::string_view insert;
        bool valid;
    };
    const Case cases[] = {
        {"\xC3\xA9", true},          // é
        {"\xE2\x82\xAC", true},      // €
        {"\xF0\x9F\x98\x80", true},  // U+1F600
        {"\x80", false},             // a continuation byte alone
        {"\xC0\x80", false},         // an overlong NUL
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xF4\x90\x80\x80", false}, // past U+10FFFF
    };
    for (const Case& c : cases) {
        for (size_t length = 0; length <= 70; ++length) {
            const std::string ascii(length, 'a');
            EXPECT_TRUE(utf8::IsAscii(ascii)) << length;
            EXPECT_TRUE(utf8::IsValid(ascii)) << length;
            for (size_t at = 0; at <= length; ++at) {
                std::string s = ascii;
                s.insert(at, c.insert);
                EXPECT_FALSE(utf8::IsAscii(s)) << length << " " << at;
                EXPECT_EQ(utf8::IsValid(s), c.valid) << length << " " << at;
            }
        }
    }
}

TEST(Utf8, SequencesCutShortAtTheEndAreInvalid) {
    for (std::string_view whole : {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
        for (size_t cut = 1; cut < whole.size(); ++cut) {
            for (size_t before : {0, 5, 13, 40}) {
                const std::string s = std::string(before, 'x') + std::string(whole.substr(0, cut));
                EXPECT_FALSE(utf8::IsValid(s)) << before << " " << cut;
            }
        }
    }
}

} // namespace wf
