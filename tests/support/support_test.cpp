// The test helpers themselves: a wrong place or a shared folder would make other tests lie.
#include "support/marked_text.h"
#include "support/temp_folder.h"
#include "support/transcript_file.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace wf::test {
namespace {

TEST(MarkedText, PlacesCountLinesFromZeroAndCodePointsFromOne) {
    const TMarkedText t = ParseMarkedText("⟦start⟧unit U;\n"
                                          "const S = 'Größe ⟦after⟧€';\n"
                                          "  ⟦a⟧⟦b⟧end.");
    EXPECT_EQ(t.Text, "unit U;\nconst S = 'Größe €';\n  end.");
    EXPECT_EQ(t.At("start"), (TTextPlace{0, 1}));
    EXPECT_EQ(t.At("after"), (TTextPlace{1, 18})); // ö and ß are one column each
    EXPECT_EQ(t.At("a"), (TTextPlace{2, 3}));
    EXPECT_EQ(t.At("b"), t.At("a"));
    EXPECT_THROW(t.At("missing"), std::out_of_range);
}

TEST(MarkedText, MalformedMarkersAreRefused) {
    for (const char* bad : {"x ⟦open", "⟦⟧", "⟦a b⟧", "⟦a⟧ ⟦a⟧"})
        EXPECT_THROW(ParseMarkedText(bad), std::invalid_argument) << bad;
    // Pascal's own brackets and signs are text.
    EXPECT_EQ(ParseMarkedText("{ a } (* b *) // c ^@#$&[x]").Text, "{ a } (* b *) // c ^@#$&[x]");
}

TEST(TempFolder, EachIsNewAndIsRemovedWithWhatItHolds) {
    std::string kept;
    {
        TTempFolder one("same"), two("same");
        EXPECT_NE(one.Path(), two.Path());
        one.Write("deep/er/file.pas", "text");
        EXPECT_EQ(one.Read("deep/er/file.pas"), "text");
        // A test that takes a folder's permissions away still leaves nothing behind.
        std::filesystem::permissions(one.File("deep"), std::filesystem::perms::none);
        kept = one.Path();
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

} // namespace
} // namespace wf::test

namespace wf::test {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

TEST(TranscriptUpdate, KeepsWhatStillMatchesAndTakesTheRestFromTheServer) {
    struct TCase {
        const char* Expected;
        const char* Actual;
        const char* Updated;
    };
    const TCase cases[] = {
        // Matching messages stay as written, patterns and left-out fields included.
        {R"([{"id": 1, "result": "<any>"}])", R"([{"jsonrpc": "2.0", "id": 1, "result": [1, 2]}])",
         R"([{"id": 1, "result": "<any>"}])"},
        // Only the field that differs is replaced; patterns beside it stay.
        {R"([{"id": 1, "result": {"a": 1, "b": "<contains:x>"}}])",
         R"([{"id": 1, "result": {"a": 2, "b": "xyz", "c": 3}}])",
         R"([{"id": 1, "result": {"a": 2, "b": "<contains:x>"}}])"},
        // A field the server no longer sends goes; an array of another length is taken whole.
        {R"([{"id": 1, "gone": true, "list": [1]}])", R"([{"id": 1, "list": [1, 2]}])",
         R"([{"id": 1, "list": [1, 2]}])"},
        // Messages the server no longer sends go, new ones are added whole.
        {R"([{"id": 1}, {"id": 2}])", R"([{"id": 1}])", R"([{"id": 1}])"},
        {R"([{"id": 1}])", R"([{"id": 1}, {"method": "m", "params": {}}])",
         R"([{"id": 1}, {"method": "m", "params": {}}])"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Expected);
        const ordered_json updated =
            UpdatedExpectation(ordered_json::parse(c.Expected), json::parse(c.Actual));
        EXPECT_EQ(updated, ordered_json::parse(c.Updated)) << updated.dump();
        std::string where;
        EXPECT_TRUE(MatchesExpected(json::parse(updated.dump()), json::parse(c.Actual), where))
            << where;
    }
}

TEST(TranscriptText, KeepsShortMessagesOnOneLineAndBreaksLongOnes) {
    ordered_json transcript = ordered_json::parse(R"({"steps": [{"note": "short",
        "send": {"jsonrpc": "2.0", "id": 1, "method": "shutdown"}, "expect": []}]})");
    ordered_json long_ = ordered_json::object();
    for (int i = 0; i < 20; ++i) long_["field" + std::to_string(i)] = i;
    transcript["steps"].push_back({{"send", long_}, {"expect", ordered_json::array()}});
    const std::string text = TranscriptText(transcript);
    EXPECT_EQ(ordered_json::parse(text), transcript) << "the same value, fields in their order";
    EXPECT_NE(text.find("\n  {\"note\": \"short\", \"send\": {\"jsonrpc\": \"2.0\", \"id\": 1, "
                        "\"method\": \"shutdown\"}, \"expect\": []}"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n    \"field7\": 7,\n"), std::string::npos) << text;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 100u) << line;
}

} // namespace
} // namespace wf::test
