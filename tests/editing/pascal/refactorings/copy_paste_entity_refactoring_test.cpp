/*
 * Tests copying the entity at the cursor into a string buffer and pasting it into the class at the
 * cursor. The buffer is passed through the request context, so copy and paste share it through the
 * pointer. Each ⟦name⟧ marker is removed from the text and gives a position that At(name) returns.
 */
#include "editing/pascal/refactorings/refactoring_fixture.h"

namespace wf::testing {
namespace {

// head is on the interface line, run is on the name of Run, and bar is just before TBar's end.
const test::TMarkedText kTwoClasses = test::ParseMarkedText("unit U;\r\n"
                                                            "⟦head⟧interface\r\n"
                                                            "type\r\n"
                                                            "  TFoo = class\r\n"
                                                            "    procedure ⟦run⟧Run;\r\n"
                                                            "  end;\r\n"
                                                            "  TBar = class\r\n"
                                                            "  ⟦bar⟧end;\r\n"
                                                            "implementation\r\n"
                                                            "procedure TFoo.Run;\r\n"
                                                            "begin\r\n"
                                                            "end;\r\n"
                                                            "end.\r\n");

TEST(CopyPasteEntityRefactoring, CopiesTheEntityAtTheCursorIntoTheBufferAndPastesItIntoAClass) {
    std::string buffer;
    RefactoringUnit u(kTwoClasses.Text);
    // No entity sits on interface, and the buffer is still empty, so both operations refuse.
    TRefactoringRequest nothing = u.At(kTwoClasses.At("head"));
    nothing.Context.CopyBuffer = &buffer;
    EXPECT_EQ(u.Check("QorCopyEntityAction", nothing).Refusal,
              "No entity available at this position");
    EXPECT_EQ(u.Check("QorPasteEntityAction", nothing).Refusal, "Nothing to paste");

    TRefactoringRequest copy = u.At(kTwoClasses.At("run"));
    copy.Context.CopyBuffer = &buffer;
    // The same operation is found both by the short id and by its action name.
    const IRefactoring& copier = RefactoringUnit::Operation("copy-entity");
    EXPECT_EQ(copier.Title(*u.module, copy), "Copy Run to the copy buffer");
    const TRefactoringEdit copied = u.Apply("QorCopyEntityAction", copy);
    // Copying fills the buffer but leaves the unit's text unchanged.
    EXPECT_FALSE(copied.Changed());
    EXPECT_EQ(copied.Summary, "Copied Run");
    EXPECT_NE(buffer.find("procedure Run;"), std::string::npos) << buffer;

    // Pasting adds Run's declaration inside TBar and an empty TBar.Run body to the implementation.
    TRefactoringRequest paste = u.At(kTwoClasses.At("bar"));
    paste.Context.CopyBuffer = &buffer;
    const IRefactoring& paster = RefactoringUnit::Operation("paste-entity");
    EXPECT_EQ(paster.Title(*u.module, paste), "Paste copied entities into TBar");
    u.Apply("QorPasteEntityAction", paste);
    EXPECT_NE(u.lines.Text().find("  TBar = class\r\n    procedure Run;\r\n  end;"),
              std::string::npos)
        << u.lines.Text();
    EXPECT_NE(u.lines.Text().find("procedure TBar.Run;\r\nbegin\r\nend;"), std::string::npos)
        << u.lines.Text();
    u.Reparse();
}

} // namespace
} // namespace wf::testing
