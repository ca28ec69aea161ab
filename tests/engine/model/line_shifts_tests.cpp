#include "engine/model/line_shifts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace wf {
namespace {

// One shift after the other, bottom up, as single edits move a line.
int32_t MapOneByOne(std::vector<TLineShifts::TShift> shifts, int32_t line) {
    std::stable_sort(shifts.begin(), shifts.end(),
                     [](const auto& a, const auto& b) { return a.FromLine > b.FromLine; });
    for (const auto& s : shifts) {
        if (line < 0 || line < s.FromLine) continue;
        line = s.Delta >= 0 ? line + s.Delta : std::max(s.FromLine, line + s.Delta);
    }
    return line;
}

TEST(LineShifts, MapsEveryLineAsTheShiftsOneByOne) {
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        // Disjoint edits as a batch records them, and now and then any shifts at all.
        std::vector<TLineShifts::TShift> shifts;
        const bool anyShifts = round % 5 == 0;
        int32_t at = 0;
        const int count = int(random() % 12);
        for (int i = 0; i < count; ++i) {
            if (anyShifts) {
                shifts.push_back({int32_t(random() % 60), int32_t(random() % 21) - 10});
                continue;
            }
            at += int32_t(random() % 6);
            const int32_t removed = int32_t(random() % 5), added = int32_t(random() % 5);
            if (removed != added)
                shifts.push_back(added > removed
                                     ? TLineShifts::TShift{at + removed, added - removed}
                                     : TLineShifts::TShift{at + added, added - removed});
            at += removed;
        }
        const TLineShifts batch(shifts);
        for (int32_t line = -1; line < 80; ++line)
            ASSERT_EQ(batch.Map(line), MapOneByOne(shifts, line))
                << "round " << round << " line " << line;
    }
}

TEST(LineShifts, ShiftsAtOneLineApplyInTheOrderGiven) {
    // A block deleted and then written again at its place: its lines land after the new text.
    const TLineShifts batch({{10, -4}, {10, 3}});
    EXPECT_EQ(batch.Map(9), 9);
    EXPECT_EQ(batch.Map(12), 13);
    EXPECT_EQ(batch.Map(14), 13);
    EXPECT_EQ(batch.FirstLine(), 10);
    EXPECT_TRUE(TLineShifts().Empty());
    EXPECT_EQ(TLineShifts().Map(5), 5);
}

} // namespace
} // namespace wf
