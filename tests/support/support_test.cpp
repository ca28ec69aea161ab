// The test helpers themselves: a wrong place or a shared folder would make other tests lie.
#include "support/marked_text.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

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
