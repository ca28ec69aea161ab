/*
 * Tests ordering a class's implementations like its declarations. It is offered only for a class
 * whose bodies (A then B) differ in order from its declarations (B then A), and once applied it is
 * no longer offered.
 */
#include "editing/pascal/refactorings/refactoring_fixture.h"

namespace wf::testing {
namespace {

TEST(OrderImplementationsRefactoring, OffersOnlyInAClassOutOfOrderAndOrdersItsImplementations) {
    const test::TMarkedText unit = test::ParseMarkedText("unit U;\r\n"
                                                         "interface\r\n"
                                                         "type\r\n"
                                                         "  ⟦foo⟧TFoo = class\r\n"
                                                         "    procedure B;\r\n"
                                                         "    procedure A;\r\n"
                                                         "  end;\r\n"
                                                         "implementation\r\n"
                                                         "procedure TFoo.A;\r\n"
                                                         "begin\r\n"
                                                         "end;\r\n"
                                                         "procedure TFoo.B;\r\n"
                                                         "begin\r\n"
                                                         "end;\r\n"
                                                         "end.\r\n");
    RefactoringUnit u(unit.Text);
    const IRefactoring& order = RefactoringUnit::Operation("order-implementations");
    // Checked at the marker before TFoo's name.
    const std::vector<TRefactoringAction> actions = order.Actions(*u.module, u.At(unit.At("foo")));
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].Title, "Order the implementations of TFoo like its declarations");
    EXPECT_EQ(order.Kind(), TRefactoringKind::Source);

    // The same operation under its action name.
    u.Apply("QorSortImplementationLikeInterfaceAction", u.At(unit.At("foo")));
    const std::string after = u.lines.Text();
    EXPECT_LT(after.find("procedure TFoo.B;\r\nbegin"), after.find("procedure TFoo.A;\r\nbegin"))
        << after;
    u.Reparse();
    // A new unit built from the edited text, so its module reflects the new order.
    RefactoringUnit ordered(u.lines.Text());
    EXPECT_TRUE(order.Actions(*ordered.module, ordered.At(unit.At("foo"))).empty());
}

} // namespace
} // namespace wf::testing
