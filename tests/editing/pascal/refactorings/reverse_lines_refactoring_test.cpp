#include "editing/pascal/refactorings/refactoring_fixture.h"

namespace wf::testing {
namespace {

TEST(ReverseLinesRefactoring, RefusesOneLineAndReversesTheSelection) {
    RefactoringUnit u(kRefactoringUnit);
    EXPECT_EQ(u.Check("QorReverseLinesAction", u.At(10)).Refusal,
              "Please, select multiple lines of text to reverse");
    // The check runs first, so a refused apply leaves the text alone.
    EXPECT_THROW(u.Apply("QorReverseLinesAction", u.At(10)), EVlmToolsException);
    EXPECT_EQ(u.lines.Text(), kRefactoringUnit);

    TRefactoringEdit edit = u.Apply("QorReverseLinesAction", u.At(10, {}, 11));
    EXPECT_EQ(edit.FirstLine, 10);
    EXPECT_EQ(edit.RemovedCount, 2);
    EXPECT_EQ(edit.Lines, (std::vector<std::string>{"    procedure A;", "    procedure B;"}));
}

} // namespace
} // namespace wf::testing
