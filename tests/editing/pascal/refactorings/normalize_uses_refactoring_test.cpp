#include "editing/pascal/refactorings/refactoring_fixture.h"

namespace wf::testing {
namespace {

TEST(NormalizeUsesRefactoring, RefusesAUnitWithoutUsesAndLaysOutTheClauses) {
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
}

} // namespace
} // namespace wf::testing
