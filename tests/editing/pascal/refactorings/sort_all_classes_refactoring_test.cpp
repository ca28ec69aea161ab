/*
 * Tests the whole-module sort action: it must be allowed on the fixture unit and change it, and
 * once the text is sorted the same action must be refused.
 */
#include "editing/pascal/refactorings/refactoring_fixture.h"

namespace wf::testing {
namespace {

TEST(SortAllClassesRefactoring, SortsEveryUnsortedClassAndRefusesWhenAllAreSorted) {
    RefactoringUnit u(kRefactoringUnit);
    ASSERT_TRUE(u.Check("QorDefaultSortAllClassesAction", u.At(0)).Allowed());
    TRefactoringEdit edit = u.Apply("QorDefaultSortAllClassesAction", u.At(0));
    EXPECT_TRUE(edit.Changed());
    EXPECT_EQ(edit.Summary, "");
    EXPECT_EQ(u.lines.Lines()[10], "    procedure A;");

    // A new fixture is built from the edited text, so the check runs against the sorted source.
    RefactoringUnit sorted(u.lines.Text());
    EXPECT_EQ(sorted.Check("QorDefaultSortAllClassesAction", sorted.At(0)).Refusal,
              "All classes in module are according to sorting scheme");
}

} // namespace
} // namespace wf::testing
