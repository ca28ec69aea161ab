/*
 * Tests the navigation that jumps between a routine's declaration and its implementation. The
 * operation answers a place rather than an edit, so Check and Locate must agree case by case, and
 * it offers no actions.
 */
#include "editing/pascal/refactorings/refactoring_fixture.h"

namespace wf::testing {
namespace {

TEST(SyncDeclImplRefactoring, AnswersTheOtherHalfOfTheRoutineAtTheCursor) {
    const test::TMarkedText unit =
        test::ParseMarkedText("unit U;\r\n"
                              "interface\r\n"
                              "⟦none⟧type\r\n"
                              "  TFoo = class\r\n"
                              "    ⟦declHead⟧procedure ⟦decl⟧Run;\r\n"
                              "    procedure ⟦alone⟧Gone; virtual; abstract;\r\n"
                              "  end;\r\n"
                              "implementation\r\n"
                              "⟦impl⟧procedure TFoo.Run;\r\n"
                              "begin\r\n"
                              "  ⟦body⟧end;\r\n"
                              "end.\r\n");
    RefactoringUnit u(unit.Text);
    const IRefactoring& sync = RefactoringUnit::Operation("sync-decl-impl");
    EXPECT_EQ(sync.Result(), TRefactoringResult::Place);
    // Each case pairs the marker where the cursor sits with the marker where Locate must land. The
    // abstract method has no body and the text before the type holds no routine, so neither has a
    // place.
    struct Case {
        const char* From;
        const char* To; // null: no place
    } cases[] = {{"decl", "impl"}, {"body", "declHead"}, {"alone", nullptr}, {"none", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.From);
        const std::optional<TTextPoint> place = sync.Locate(*u.module, u.At(unit.At(c.From)));
        EXPECT_EQ(sync.Check(*u.module, u.At(unit.At(c.From))).Allowed(), c.To != nullptr);
        ASSERT_EQ(place.has_value(), c.To != nullptr);
        if (c.To) {
            EXPECT_EQ(place->Line, unit.At(c.To).Line);
            EXPECT_EQ(place->Column, unit.At(c.To).Col);
        }
    }
    // As a place operation it lists no actions even where Locate succeeds.
    EXPECT_TRUE(sync.Actions(*u.module, u.At(unit.At("decl"))).empty());
}

} // namespace
} // namespace wf::testing
