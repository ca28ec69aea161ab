#include "common/json_string.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace wf {
namespace {

// Every ASCII byte alone and amid text, and UTF-8 of two to four bytes a character, come out as
// the JSON library writes them: the outline and the language server promise its bytes.
TEST(JsonString, WritesWhatTheLibraryWrites) {
    std::vector<std::string> texts = {"", "plain",
                                      "Gr\xC3\xBC\xC3\x9F"
                                      "e \xE2\x82\xAC \xF0\x9F\x98\x80",
                                      "a\"b\\c/d", "\x7F"};
    for (int c = 0; c < 0x80; ++c) {
        texts.push_back(std::string(1, char(c)));
        texts.push_back("x" + std::string(1, char(c)) + "y\xC3\xA4");
    }
    for (const std::string& text : texts) {
        std::string out = "[";
        AppendJsonString(out, text);
        EXPECT_EQ(out, "[" + nlohmann::json(text).dump()) << text;
    }
}

} // namespace
} // namespace wf
