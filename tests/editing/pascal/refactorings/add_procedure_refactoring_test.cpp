/*
 * Tests adding a routine: refusals for a missing name, a name that is not an identifier and a name
 * already used, then a public function, and where a local routine goes compared with a module
 * routine.
 */
#include "editing/pascal/refactorings/refactoring_fixture.h"

namespace wf::testing {
namespace {

TEST(AddProcedureRefactoring, RefusesBadNamesAndAddsAModuleRoutine) {
    RefactoringUnit u("unit U;\r\n\r\ninterface\r\n\r\nprocedure A;\r\n\r\nimplementation\r\n"
                      "\r\nprocedure A;\r\nbegin\r\nend;\r\n\r\nend.\r\n");
    struct Case {
        std::map<std::string, std::string> Arguments;
        const char* Refusal;
    } refusals[] = {
        {{}, "Name the procedure to add"},
        {{{"name", "1st"}}, "1st is not a valid identifier"},
        {{{"name", "a"}}, "A routine named a exists already"},
    };
    for (const Case& c : refusals)
        EXPECT_EQ(u.Check("QorAddProcedureAction", u.At(3, c.Arguments)).Refusal, c.Refusal);

    // The result argument makes the new routine a function, and public adds its heading to the
    // interface after the existing heading.
    TRefactoringRequest request = u.At(3, {{"name", "Twice"},
                                           {"parameters", "X: Integer"},
                                           {"result", "Integer"},
                                           {"public", "true"}});
    ASSERT_TRUE(u.Check("QorAddProcedureAction", request).Allowed());
    u.Apply("QorAddProcedureAction", request);
    const std::string text = u.lines.Text();
    EXPECT_NE(text.find("procedure A;\r\n\r\nfunction Twice(X: Integer): Integer;\r\n\r\n"
                        "implementation"),
              std::string::npos)
        << text;
    // Public: declared in the interface, and its body follows the other routine's.
    EXPECT_NE(text.find("end;\r\n\r\nfunction Twice(X: Integer): Integer;\r\nbegin\r\n",
                        text.find("implementation")),
              std::string::npos)
        << text;
    u.Reparse();
}

// Only when asked for does the new routine become local to the routine at the cursor.
TEST(AddProcedureRefactoring, ALocalRoutineGoesIntoTheRoutineAtTheCursor) {
    const std::string text = "unit U;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\n"
                             "procedure Outer;\r\nbegin\r\nend;\r\n\r\nend.\r\n";
    RefactoringUnit u(text);
    EXPECT_EQ(
        u.Check("QorAddProcedureAction", u.At(1, {{"name", "Inner"}, {"local", "true"}})).Refusal,
        "No method or procedure at cursor position");
    u.Apply("QorAddProcedureAction", u.At(7, {{"name", "Inner"}, {"local", "true"}}));
    const std::string local = u.lines.Text();
    EXPECT_LT(local.find("procedure Outer;"), local.find("procedure Inner;")) << local;
    EXPECT_LT(local.find("procedure Inner;"), local.find("begin")) << local;

    // A fresh unit at the same cursor but without the local argument: the routine goes after
    // Outer's end.
    RefactoringUnit module(text);
    module.Apply("QorAddProcedureAction", module.At(7, {{"name", "Beside"}}));
    const std::string beside = module.lines.Text();
    EXPECT_LT(beside.find("end;"), beside.find("procedure Beside;")) << beside;
}

} // namespace
} // namespace wf::testing
