/*
 * Tests the refactoring registry and the request, argument and edit helpers its operations rely
 * on. The shared Pascal registry is checked for the order of its operations, lookup by name and by
 * a second spelling, and which of its checks allow their operation at one cursor line of a fixture
 * unit. A private registry holding an operation whose check throws shows how duplicate names and
 * failing checks are handled. The remaining tests are tables for argument validation, mapping a
 * selection to a line range, and the single-block difference between two line lists.
 */
#include "editing/pascal/refactorings/refactoring_fixture.h"
#include "editing/refactoring/refactoring_registry.h"

#include <stdexcept>

namespace wf::testing {
namespace {

// An operation whose check fails the way a bug would.
struct TBrokenCheck : IRefactoring {
    std::string Name() const override { return "Broken"; }
    std::string ShortName() const override { return "broken"; }
    std::string Caption() const override { return "Broken"; }
    // Throws instead of returning a refusal, so Offers must catch the exception and turn it into
    // one.
    TRefactoringCheck Check(const TModuleItem&, const TRefactoringRequest&) const override {
        throw std::runtime_error("model out of step");
    }
    std::string Apply(TPascalModuleEditor&, const TRefactoringRequest&) const override {
        return {};
    }
};

TEST(RefactoringRegistry, FindsByNameAndRefusesASecondOperationOfTheSameName) {
    // The expected list fixes the order in which the registry holds its operations.
    const TRefactoringRegistry& registry = PascalRefactorings();
    std::vector<std::string> names;
    for (const auto& operation : registry.Operations()) names.push_back(operation->Name());
    EXPECT_EQ(
        names,
        (std::vector<std::string>{
            "QorDefaultSortClassAction", "QorDefaultSortAllClassesAction", "QorNormalizeUsesAction",
            "QorNormalizeUsesAlternateAction", "QorUseUnitAction", "QorAddProcedureAction",
            "QorAddLocalVarAction", "QorSortImplementationLikeInterfaceAction",
            "QorCopyEntityAction", "QorPasteEntityAction", "QorEmbraceWithTemplateAction",
            "QorDuplicateLinesAction", "QorReverseLinesAction", "QorSyncDeclImplAction"}));
    // Lookup by full name ignores case.
    ASSERT_NE(registry.Find("qordefaultsortclassaction"), nullptr);
    EXPECT_EQ(registry.Find("qordefaultsortclassaction")->Caption(), "Default Sort Class");
    // The spelling Sort-Class leads to the very same operation object as its full name.
    EXPECT_EQ(registry.Find("Sort-Class"), registry.Find("QorDefaultSortClassAction"));
    // An unregistered name yields null rather than an exception.
    EXPECT_EQ(registry.Find("QorSortTextAction"), nullptr);

    TRefactoringRegistry own;
    own.Add(std::make_unique<TBrokenCheck>());
    // Names must be unique within a registry, so adding a second Broken throws logic_error.
    EXPECT_THROW(own.Add(std::make_unique<TBrokenCheck>()), std::logic_error);
}

TEST(RefactoringRegistry, OffersEveryOperationWithItsCheckAtTheCursor) {
    RefactoringUnit u(kRefactoringUnit);
    std::vector<std::string> allowed, refused;
    for (const TRefactoringOffer& offer : PascalRefactorings().Offers(*u.module, u.At(10)))
        (offer.Check.Allowed() ? allowed : refused).push_back(offer.Operation->Name());
    EXPECT_EQ(allowed, (std::vector<std::string>{
                           "QorDefaultSortClassAction", "QorDefaultSortAllClassesAction",
                           "QorNormalizeUsesAction", "QorNormalizeUsesAlternateAction",
                           "QorSortImplementationLikeInterfaceAction", "QorCopyEntityAction",
                           "QorEmbraceWithTemplateAction", "QorDuplicateLinesAction",
                           "QorSyncDeclImplAction"}));
    EXPECT_EQ(refused, (std::vector<std::string>{"QorUseUnitAction", "QorAddProcedureAction",
                                                 "QorAddLocalVarAction", "QorPasteEntityAction",
                                                 "QorReverseLinesAction"}));

    TRefactoringRegistry own;
    own.Add(std::make_unique<TBrokenCheck>());
    auto offers = own.Offers(*u.module, u.At(10));
    ASSERT_EQ(offers.size(), 1u);
    // The exception's message becomes the refusal text, so one broken check cannot stop the other
    // offers from being listed.
    EXPECT_EQ(offers[0].Check.Refusal, "model out of step");
}

TEST(RefactoringArguments, ValuesAreCheckedAgainstTheDeclaredTypes) {
    const IRefactoring& addProcedure = RefactoringUnit::Operation("add-procedure");
    const IRefactoring& useUnit = RefactoringUnit::Operation("use-unit");
    struct Case {
        const IRefactoring& Operation;
        const char* Name;
        const char* Value;
        const char* Error; // empty: the value fits
    } cases[] = {
        {addProcedure, "name", "DoIt_2", ""},
        {addProcedure, "name", "2Do", "name must be an identifier, not \"2Do\""},
        {addProcedure, "public", "true", ""},
        {addProcedure, "public", "yes", "public must be true or false, not \"yes\""},
        {addProcedure, "parameters", "A, B: Integer", ""},
        {addProcedure, "colour", "red",
         "add-procedure takes no argument \"colour\" (it takes name, parameters, result, public, "
         "local)"},
        {useUnit, "units", "System.SysUtils, Classes", ""},
        {useUnit, "units", "Classes,",
         "units must be unit names separated by commas, not \"Classes,\""},
        {useUnit, "section", "implementation", ""},
        {useUnit, "section", "body",
         "section must be one of interface, implementation, not \"body\""},
    };
    // ArgumentError returns an empty string for a fitting value, otherwise a message naming the
    // argument and the rejected value. For an unknown argument it lists the ones the operation
    // takes.
    for (const Case& c : cases)
        EXPECT_EQ(ArgumentError(c.Operation, c.Name, c.Value, {}), c.Error) << c.Name << c.Value;
}

TEST(RefactoringRequest, ASelectionCoversItsLinesLessOneItEndsAtTheStartOf) {
    struct Case {
        TTextPoint Caret, Start, End;
        int First, Last;
        int AtColumn;
    } cases[] = {
        {{2, 1}, {2, 1}, {5, 3}, 2, 5, 1},
        {{2, 1}, {2, 1}, {5, 1}, 2, 4, 1},
        {{5, 1}, {5, 1}, {2, 4}, 2, 4, 4}, // backwards: the caret stays at the end
        {{7, 1}, {3, 2}, {3, 6}, 3, 3, 2},
    };
    // The start and end may come in either order. At.Column takes the column of the earlier end: 4
    // in the backwards case, 2 in the one-line case. CaretPoint keeps the caret's own line.
    for (const Case& c : cases) {
        TRefactoringRequest request;
        request.At = c.Caret;
        request.Select(c.Start, c.End);
        EXPECT_TRUE(request.Selected);
        EXPECT_EQ(request.FirstLine(), c.First);
        EXPECT_EQ(request.LastLine(), c.Last);
        EXPECT_EQ(request.At.Column, c.AtColumn);
        EXPECT_EQ(request.CaretPoint().Line, c.Caret.Line);
    }
}

TEST(RefactoringEdit, OneBlockOfChangedLines) {
    using Lines = std::vector<std::string>;
    // FirstLine is zero based and equals the number of lines shared at the top. The block is what
    // lies between that prefix and a shared tail.
    struct Case {
        Lines Before, After;
        int First, Removed;
        Lines Inserted;
    } cases[] = {
        {{"a", "b"}, {"a", "b"}, 2, 0, {}},
        {{"a", "c"}, {"a", "b", "c"}, 1, 0, {"b"}},
        {{"a", "b", "c"}, {"a"}, 1, 2, {}},
        {{"a", "b", "a"}, {"a", "x", "y", "a"}, 1, 1, {"x", "y"}},
        {{"x", "x"}, {"x", "x", "x"}, 2, 0, {"x"}},
        {{}, {"a"}, 0, 0, {"a"}},
    };
    for (const Case& c : cases) {
        TRefactoringEdit edit = LineDifference(c.Before, c.After);
        EXPECT_EQ(edit.FirstLine, c.First);
        EXPECT_EQ(edit.RemovedCount, c.Removed);
        EXPECT_EQ(edit.Lines, c.Inserted);
        // Changed reports whether the block removes or inserts anything, which matches the two
        // lists differing.
        EXPECT_EQ(edit.Changed(), c.Before != c.After);
    }
}

} // namespace
} // namespace wf::testing
