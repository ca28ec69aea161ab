#include "editing/pascal/refactorings/refactoring_fixture.h"

namespace wf::testing {
namespace {

TEST(AddLocalVarRefactoring, RefusesOutsideARoutineOrWithoutNameAndTypeAndDeclaresTheVariable) {
    RefactoringUnit u(kRefactoringUnit);
    struct Case {
        int Line;
        std::map<std::string, std::string> Arguments;
        const char* Refusal;
    } refusals[] = {
        {10, {{"name", "I"}, {"type", "Integer"}}, "No method or procedure at cursor position"},
        {17, {{"type", "Integer"}}, "Name the variable to add"},
        {17, {{"name", "I"}}, "Give the type of I"},
    };
    for (const Case& c : refusals)
        EXPECT_EQ(u.Check("QorAddLocalVarAction", u.At(c.Line, c.Arguments)).Refusal, c.Refusal);

    TRefactoringRequest request = u.At(17, {{"name", "I"}, {"type", "Integer"}});
    ASSERT_TRUE(u.Check("QorAddLocalVarAction", request).Allowed());
    TRefactoringEdit edit = u.Apply("QorAddLocalVarAction", request);
    EXPECT_EQ(edit.FirstLine, 17);
    EXPECT_EQ(edit.RemovedCount, 0);
    EXPECT_EQ(edit.Lines, (std::vector<std::string>{"var", "  I: Integer;"}));
    // Fails the test on any parser error in the edited text.
    u.Reparse();
}

} // namespace
} // namespace wf::testing
