#include "editing/pascal/sorting/sorting_options.h"
#include "editing/pascal/uses/uses_clause_formatter.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

using Lines = std::vector<std::string>;

const Lines kNineUnits = {"Unit0001", "Unit0002", "Unit0003", "Unit0004", "Unit0005",
                          "Unit0006", "Unit0007", "Unit0008", "Unit0009"};

TEST(UsesClauseFormatter, WrapsBeforeTheWordThatReachesTheMargin) {
    struct Case {
        int margin;
        Lines expected;
    };
    const Case cases[] = {
        // "  " + three words with their spaces is 32; a fourth word would make 41.
        {40,
         {"  Unit0001, Unit0002, Unit0003,", "  Unit0004, Unit0005, Unit0006,",
          "  Unit0007, Unit0008, Unit0009;"}},
        {41,
         {"  Unit0001, Unit0002, Unit0003,", "  Unit0004, Unit0005, Unit0006,",
          "  Unit0007, Unit0008, Unit0009;"}},
        {42,
         {"  Unit0001, Unit0002, Unit0003, Unit0004,", "  Unit0005, Unit0006, Unit0007, Unit0008,",
          "  Unit0009;"}},
        // A word longer than the margin gets a line of its own, and no line of blanks comes first.
        {5,
         {"  Unit0001,", "  Unit0002,", "  Unit0003,", "  Unit0004,", "  Unit0005,", "  Unit0006,",
          "  Unit0007,", "  Unit0008,", "  Unit0009;"}},
    };
    TUsesClauseFormatter formatter(2, false);
    for (const Case& c : cases)
        EXPECT_EQ(formatter.Format(kNineUnits, c.margin), c.expected) << "margin " << c.margin;
}

TEST(UsesClauseFormatter, WidthsCountCharactersNotBytes) {
    // Each name is 8 characters but 13 bytes; three fit before margin 40, as with ASCII names.
    const Lines names = {"Ünitßäöü", "Ünitßäöé", "Ünitßäöà", "Ünitßäöò"};
    EXPECT_EQ(TUsesClauseFormatter(2, false).Format(names, 40),
              (Lines{"  Ünitßäöü, Ünitßäöé, Ünitßäöà,", "  Ünitßäöò;"}));
}

TEST(UsesClauseFormatter, SingleLineAndEmptyClauses) {
    EXPECT_EQ(TUsesClauseFormatter(4, true).Format({"SysUtils", "Classes"}, 10),
              (Lines{"    SysUtils,", "    Classes;"}));
    EXPECT_EQ(TUsesClauseFormatter(2, false).Format({"Forms"}, 80), (Lines{"  Forms;"}));
    EXPECT_TRUE(TUsesClauseFormatter(2, false).Format({}, 80).empty());
    EXPECT_TRUE(TUsesClauseFormatter(2, true).Format({}, 80).empty());
}

TEST(UsesClauseFormatter, MarginComesFromTheSortingOptionsOnlyWhenTheyAsk) {
    TPascalSortingOptions o;
    o.SetUsesWrapWidth(60);
    EXPECT_EQ(UsesWrapMargin(o, 100), 100);
    o.SetCustomUsesWrapWidth(true);
    EXPECT_EQ(UsesWrapMargin(o, 100), 60);
}

} // namespace
} // namespace wf
