/*
 * Tests the action that adds units to a uses clause: what it refuses, which clause it picks and
 * the text it writes.
 */
#include "editing/pascal/refactorings/refactoring_fixture.h"

namespace wf::testing {
namespace {

TEST(UseUnitRefactoring, RefusesNoUnitsAndUsedOnesAndAddsToTheSectionAtTheCursor) {
    RefactoringUnit u(kRefactoringUnit);
    EXPECT_EQ(u.Check("QorUseUnitAction", u.At(17)).Refusal, "Name the units to use");
    // Padded lowercase sysutils still matches the used SysUtils, so names are compared without
    // case and without the spaces around them.
    EXPECT_EQ(u.Check("QorUseUnitAction", u.At(17, {{"units", " sysutils "}})).Refusal,
              "sysutils is used already");

    TRefactoringRequest request = u.At(17, {{"units", "SysUtils, Classes"}});
    ASSERT_TRUE(u.Check("QorUseUnitAction", request).Allowed());
    TRefactoringEdit edit = u.Apply("QorUseUnitAction", request);
    // SysUtils is used already, so it is skipped and only Classes is reported and added.
    EXPECT_EQ(edit.Summary, "Added: Classes");
    // The cursor is in the implementation, so the unit goes to a new implementation clause.
    const std::vector<std::string> text = u.lines.Lines();
    EXPECT_EQ(text[5], "  SysUtils;");
    EXPECT_EQ(text[14], "implementation");
    EXPECT_EQ(text[16], "uses");
    EXPECT_EQ(text[17], "  Classes;");
}

TEST(UseUnitRefactoring, ANamedSectionWinsOverTheCursor) {
    RefactoringUnit u(kRefactoringUnit);
    EXPECT_EQ(
        u.Check("QorUseUnitAction", u.At(17, {{"units", "Classes"}, {"section", "body"}})).Refusal,
        "body is not a section; name interface or implementation");
    // The section name is matched without case; Interface puts Classes into the existing interface
    // clause although the cursor is in the implementation.
    u.Apply("QorUseUnitAction", u.At(17, {{"units", "Classes"}, {"section", "Interface"}}));
    EXPECT_EQ(u.lines.Lines()[5], "  SysUtils, Classes;");
}

// Text without a heading is no unit: a uses clause written into it would make nothing compile.
TEST(UseUnitRefactoring, RefusesTextWithoutAHeading) {
    for (const char* text : {"", "{ notes }\n", "var X: Integer;\nbegin\nend.\n"}) {
        SCOPED_TRACE(text);
        RefactoringUnit u(text);
        const std::string before = u.lines.Text();
        EXPECT_EQ(u.Check("QorUseUnitAction", u.At(0, {{"units", "Math"}})).Refusal,
                  "No unit, program, library or package heading; a uses clause needs one");
        // Calling the editor directly throws as well, and the text stays as it was.
        EXPECT_THROW(u.editor->AddUnitsToUses({"Math"}, msImplementation), EVlmToolsException);
        EXPECT_EQ(u.lines.Text(), before);
    }
}

} // namespace
} // namespace wf::testing
