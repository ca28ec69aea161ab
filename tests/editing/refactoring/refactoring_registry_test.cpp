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
    TRefactoringCheck Check(const TModuleItem&, const TRefactoringRequest&) const override {
        throw std::runtime_error("model out of step");
    }
    std::string Apply(TPascalModuleEditor&, const TRefactoringRequest&) const override {
        return {};
    }
};

TEST(RefactoringRegistry, FindsByNameAndRefusesASecondOperationOfTheSameName) {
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
    ASSERT_NE(registry.Find("qordefaultsortclassaction"), nullptr);
    EXPECT_EQ(registry.Find("qordefaultsortclassaction")->Caption(), "Default Sort Class");
    EXPECT_EQ(registry.Find("Sort-Class"), registry.Find("QorDefaultSortClassAction"));
    EXPECT_EQ(registry.Find("QorSortTextAction"), nullptr);

    TRefactoringRegistry own;
    own.Add(std::make_unique<TBrokenCheck>());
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
    EXPECT_EQ(offers[0].Check.Refusal, "model out of step");
}

TEST(RefactoringEdit, OneBlockOfChangedLines) {
    using Lines = std::vector<std::string>;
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
        EXPECT_EQ(edit.Changed(), c.Before != c.After);
    }
}

} // namespace
} // namespace wf::testing
