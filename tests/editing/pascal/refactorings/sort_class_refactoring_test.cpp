/*
 * Tests the single-class sort action: where the cursor must be, what it refuses, and that sorting
 * from a method body finds the class through that method's declaration. Each test builds a fixture
 * unit, asks Check before Apply and reads the edited lines back.
 */
#include "editing/pascal/refactorings/refactoring_fixture.h"

namespace wf::testing {
namespace {

TEST(SortClassRefactoring, RefusesOutsideAClassAndOnSortedOnesAndSortsTheClassAtTheCursor) {
    RefactoringUnit u(kRefactoringUnit);
    // Position 3 of the fixture unit lies outside any type declaration, so Check refuses there
    // instead of picking some class.
    EXPECT_EQ(u.Check("QorDefaultSortClassAction", u.At(3)).Refusal,
              "No class, record or interface at the cursor");
    ASSERT_TRUE(u.Check("QorDefaultSortClassAction", u.At(10)).Allowed());

    TRefactoringEdit edit = u.Apply("QorDefaultSortClassAction", u.At(10));
    EXPECT_TRUE(edit.Changed());
    const std::vector<std::string> text = u.lines.Lines();
    EXPECT_EQ(text[10], "    procedure A;");
    EXPECT_EQ(text[11], "    procedure B;");
    // The implementations are reordered as well, so the body of A comes first in the
    // implementation section.
    EXPECT_EQ(text[16], "procedure TFoo.A;");

    RefactoringUnit sorted(u.lines.Text());
    // The same position in the re-built, already sorted unit is refused and named by its class.
    EXPECT_EQ(sorted.Check("QorDefaultSortClassAction", sorted.At(10)).Refusal,
              "TFoo is sorted already");
}

TEST(SortClassRefactoring, FromAMethodBodyTheClassOfItsDeclarationIsSorted) {
    RefactoringUnit u(kRefactoringUnit);
    const IRefactoring& sort = RefactoringUnit::Operation("QorDefaultSortClassAction");
    EXPECT_EQ(sort.Title(*u.module, u.At(17)), "Sort class TFoo");
    ASSERT_TRUE(u.Check("QorDefaultSortClassAction", u.At(17)).Allowed());
    u.Apply("QorDefaultSortClassAction", u.At(17));
    EXPECT_EQ(u.lines.Lines()[10], "    procedure A;");
}

TEST(SortClassRefactoring, RefusesARecordWithAVariantPart) {
    // The record has a case part; Check refuses it even though the cursor is on a fixed field
    // before that part.
    RefactoringUnit u("unit U;\r\ninterface\r\ntype\r\n  R = record\r\n    B: Integer;\r\n"
                      "    case Boolean of\r\n      True: (A: Byte);\r\n  end;\r\n"
                      "implementation\r\nend.\r\n");
    EXPECT_EQ(u.Check("QorDefaultSortClassAction", u.At(4)).Refusal,
              "Variant Records cannot be rearranged");
}

} // namespace
} // namespace wf::testing
