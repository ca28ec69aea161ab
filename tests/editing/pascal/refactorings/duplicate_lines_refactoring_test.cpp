/*
 * Tests duplicating lines: refused without a cursor line, copies a selection just below it, and
 * throws for a line past the end.
 */
#include "editing/pascal/refactorings/refactoring_fixture.h"

namespace wf::testing {
namespace {

TEST(DuplicateLinesRefactoring, RefusesWithoutALineAndCopiesTheSelectionBelowIt) {
    RefactoringUnit u(kRefactoringUnit);
    EXPECT_EQ(u.Check("QorDuplicateLinesAction", u.At(-1)).Refusal, "The cursor is not on a line");

    TRefactoringEdit edit = u.Apply("QorDuplicateLinesAction", u.At(10, {}, 11));
    EXPECT_EQ(edit.FirstLine, 12);
    EXPECT_EQ(edit.RemovedCount, 0);
    EXPECT_EQ(edit.Lines, (std::vector<std::string>{"    procedure B;", "    procedure A;"}));
    EXPECT_THROW(u.Apply("QorDuplicateLinesAction", u.At(99)), EVlmToolsException);
}

} // namespace
} // namespace wf::testing
