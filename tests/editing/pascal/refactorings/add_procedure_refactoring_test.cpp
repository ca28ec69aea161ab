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

} // namespace
} // namespace wf::testing
