#include "common/text_loading.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

namespace wf {

TEST(TextLoading, DecodesEachEncoding) {
    struct Case {
        std::string bytes;
        std::string text;
        SourceEncoding encoding;
    };
    const Case cases[] = {
        {"unit A;", "unit A;", SourceEncoding::Utf8},
        {"\xEF\xBB\xBFunit \xC3\x84;", "unit \xC3\x84;", SourceEncoding::Utf8Bom},
        {std::string("\xFF\xFEu\0\xC4\0", 6), "u\xC3\x84", SourceEncoding::Utf16LE},
        {std::string("\xFE\xFF\0u\0\xC4", 6), "u\xC3\x84", SourceEncoding::Utf16BE},
        // Not valid UTF-8: legacy ANSI, where 0x80 is the euro sign.
        {"x := '\x80\xE4';", "x := '\xE2\x82\xAC\xC3\xA4';", SourceEncoding::Windows1252},
    };
    for (const auto& c : cases) {
        DecodedText d = DecodeSourceBytes(c.bytes);
        EXPECT_EQ(d.text, c.text);
        EXPECT_EQ(d.encoding, c.encoding);
    }
}

TEST(TextLoading, SurrogatePairsAndLoneSurrogates) {
    // U+1F600 as a pair, then a lone high surrogate.
    std::string bytes("\xFF\xFE\x3D\xD8\x00\xDE\x3D\xD8", 8);
    EXPECT_EQ(DecodeSourceBytes(bytes).text, "\xF0\x9F\x98\x80\xEF\xBF\xBD");
}

TEST(TextLoading, MissingFileGivesReasonAndAtomicWriteReplaces) {
    auto r = LoadTextFile("/nonexistent/x.pas");
    EXPECT_FALSE(r.decoded);
    EXPECT_FALSE(r.error.empty());

    auto dir = std::filesystem::temp_directory_path() / "wf_text_loading_test";
    std::filesystem::create_directories(dir);
    std::string path = (dir / "a.pas").string();
    std::string err;
    ASSERT_TRUE(WriteFileAtomic(path, "one", err)) << err;
    ASSERT_TRUE(WriteFileAtomic(path, "two", err)) << err;
    auto loaded = LoadTextFile(path);
    ASSERT_TRUE(loaded.decoded);
    EXPECT_EQ(loaded.decoded->text, "two");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
    std::filesystem::remove_all(dir);
}

} // namespace wf
