/*
 * Tests laying out uses clauses: refused in a unit without one, wrapped by default, one unit per
 * line on request, and an explicit argument beats the sorting option.
 */
#include "editing/pascal/refactorings/refactoring_fixture.h"

namespace wf::testing {
namespace {

TEST(NormalizeUsesRefactoring, RefusesAUnitWithoutUsesAndLaysOutTheClauses) {
    // This unit has no uses clause at all.
    RefactoringUnit bare("unit U;\r\ninterface\r\nimplementation\r\nend.\r\n");
    EXPECT_EQ(bare.Check("QorNormalizeUsesAction", bare.At(0)).Refusal,
              "No uses clause at cursor position");

    const std::string text = "unit U;\r\ninterface\r\nuses SysUtils ,\r\n  Classes;\r\n"
                             "implementation\r\nend.\r\n";
    RefactoringUnit u(text);
    ASSERT_TRUE(u.Check("QorNormalizeUsesAction", u.At(0)).Allowed());
    u.Apply("QorNormalizeUsesAction", u.At(0));
    EXPECT_EQ(u.lines.Text(), "unit U;\r\ninterface\r\nuses\r\n  SysUtils, Classes;\r\n"
                              "implementation\r\nend.\r\n");

    RefactoringUnit oneEach(text);
    oneEach.Apply("QorNormalizeUsesAction", oneEach.At(0, {{"singleLine", "true"}}));
    EXPECT_EQ(oneEach.lines.Text(), "unit U;\r\ninterface\r\nuses\r\n  SysUtils,\r\n"
                                    "  Classes;\r\nimplementation\r\nend.\r\n");

    // Asked for explicitly, the wrapped layout wins over options that force one unit a line.
    RefactoringUnit wrapped(text);
    wrapped.sorting.SetForceSingleLineUses(true);
    wrapped.Apply("QorNormalizeUsesAction", wrapped.At(0, {{"singleLine", "false"}}));
    // Same result as the default run on the same text, despite the forcing option.
    EXPECT_EQ(wrapped.lines.Text(), u.lines.Text());
}

TEST(NormalizeUsesRefactoring, OnAClauseOnlyThatClauseIsLaidOut) {
    RefactoringUnit u("unit U;\r\ninterface\r\nuses SysUtils ,\r\n  Classes;\r\n"
                      "implementation\r\nuses Math ,Types;\r\nend.\r\n");
    const IRefactoring& normalize = RefactoringUnit::Operation("QorNormalizeUsesAction");
    EXPECT_EQ(normalize.Title(*u.module, u.At(3)), "Normalize uses clause");
    EXPECT_EQ(normalize.Title(*u.module, u.At(0)), "Normalize uses clauses");
    // The implementation clause keeps its odd spacing, since only the clause at the cursor is laid
    // out.
    u.Apply("QorNormalizeUsesAction", u.At(3));
    EXPECT_EQ(u.lines.Text(), "unit U;\r\ninterface\r\nuses\r\n  SysUtils, Classes;\r\n"
                              "implementation\r\nuses Math ,Types;\r\nend.\r\n");
}

// The alternate operation uses the layout opposite to the ForceSingleLineUses option, and its
// title names the layout it will produce.
TEST(NormalizeUsesAlternateRefactoring, LaysOutTheClausesTheOtherWayAndSaysWhichInItsTitle) {
    const std::string text = "unit U;\r\ninterface\r\nuses SysUtils ,\r\n  Classes;\r\n"
                             "implementation\r\nend.\r\n";
    struct Case {
        bool SingleLine;
        const char* Title;
        const char* Clause;
    } cases[] = {
        {false, "Normalize uses clause, one unit per line", "uses\r\n  SysUtils,\r\n  Classes;"},
        {true, "Normalize uses clause, wrapped", "uses\r\n  SysUtils, Classes;"},
    };
    for (const Case& c : cases) {
        RefactoringUnit u(text);
        u.sorting.SetForceSingleLineUses(c.SingleLine);
        const IRefactoring& alternate = RefactoringUnit::Operation("normalize-uses-alternate");
        EXPECT_EQ(alternate.Title(*u.module, u.At(2)), c.Title);
        EXPECT_EQ(alternate.Kind(), TRefactoringKind::Source);
        u.Apply("QorNormalizeUsesAlternateAction", u.At(2));
        EXPECT_NE(u.lines.Text().find(c.Clause), std::string::npos) << u.lines.Text();
    }
}

} // namespace
} // namespace wf::testing
