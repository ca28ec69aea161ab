// Trees far deeper than the call stack: every walk and the destruction must get through them,
// and attaching a nested item must not walk up to the module.
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"
#include "engine/model/source_language.h"
#include "engine/model/type_items.h"

#include <gtest/gtest.h>

#include <memory>

namespace wf {
namespace {

constexpr int kDepth = 100000;

// A chain of `depth` items of class T, each the only child of the one before; item i is on line i.
template <class T> TCodeItem* BuildChain(TCodeItem* top, int depth) {
    TCodeItem* item = top;
    for (int i = 0; i < depth; ++i) {
        item = item->AddNew<T>();
        item->SetName("N" + std::to_string(i));
        item->SetLineNr(i);
        item->SetItemStartPos(1);
        item->SetHeaderEnd(i, 2);
        item->SetEnd(2 * depth - i, 2);
    }
    return item;
}

TEST(DeepTree, WalksAndDestructionNeedNoRecursion) {
    auto module = std::make_unique<TModuleItem>();
    module->SetLanguage(&PascalLanguage());
    module->SetLineNr(0);
    module->SetEnd(2 * kDepth + 1, 1);
    TCodeItem* deepest = BuildChain<TProcData>(module.get(), kDepth);

    EXPECT_EQ(module->ItemAtLine(kDepth - 1), deepest);
    EXPECT_EQ(module->ItemAt(kDepth - 1, 5), deepest);

    module->LinesInserted(nullptr, kDepth - 1, 3);
    EXPECT_EQ(deepest->LineNr(), kDepth + 2);
    module->LinesDeleted(nullptr, kDepth - 1, 3);
    EXPECT_EQ(deepest->LineNr(), kDepth - 1);

    TCSharpLanguage csharp;
    module->SetLanguage(&csharp);
    EXPECT_EQ(&deepest->Language(), &csharp);
    module->SetLanguage(&PascalLanguage());

    // Moving the chain re-registers every item below it; destroying it frees every item.
    auto moved = module->FirstChild()->SetOwner(nullptr);
    EXPECT_EQ(module->ChildCount(), 0);
    moved.reset();
    BuildChain<TProcData>(module.get(), kDepth);
    module.reset();
}

TEST(DeepTree, NestedTypesAttachWithoutClimbingToTheModule) {
    auto module = std::make_unique<TModuleItem>();
    module->SetLanguage(&PascalLanguage());
    // A walk to the module per new type would make this quadratic: minutes, not milliseconds,
    // which the test's time-out catches.
    TCodeItem* deepest = BuildChain<TClassItem>(module.get(), kDepth);
    EXPECT_EQ(module->Types().size(), size_t(kDepth));
    EXPECT_EQ(static_cast<TTypeItem*>(deepest)->TypeListModule(), module.get());
    TCodeItemList all;
    module->CollectItems(all, Kinds(ckClass));
    EXPECT_EQ(all.size(), size_t(kDepth));
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back(), deepest);

    module.reset();

    // A subtree moved to another module registers there, parents first.
    module = std::make_unique<TModuleItem>();
    auto other = std::make_unique<TModuleItem>();
    deepest = BuildChain<TClassItem>(module.get(), 100);
    module->FirstChild()->SetOwner(other.get());
    EXPECT_TRUE(module->Types().empty());
    EXPECT_EQ(other->Types().size(), size_t(100));
    EXPECT_EQ(static_cast<TTypeItem*>(deepest)->TypeListModule(), other.get());
}

TEST(DeepTree, TypesInDeeplyNestedRoutinesAttachInConstantTime) {
    auto module = std::make_unique<TModuleItem>();
    module->SetLanguage(&PascalLanguage());
    TCodeItem* deepest = BuildChain<TProcData>(module.get(), kDepth);
    constexpr int kTypes = 20000;
    // Walking up through every routine per new type would take billions of steps.
    for (int i = 0; i < kTypes; ++i) deepest->AddNew<TClassItem>();
    EXPECT_EQ(module->Types().size(), size_t(kTypes));
    EXPECT_EQ(static_cast<TTypeItem*>(deepest->LastChild())->TypeListModule(), module.get());

    // The routines follow their subtree to another module, and so do the types below them.
    auto other = std::make_unique<TModuleItem>();
    module->FirstChild()->SetOwner(other.get());
    EXPECT_TRUE(module->Types().empty());
    EXPECT_EQ(other->Types().size(), size_t(kTypes));
    deepest->AddNew<TClassItem>();
    EXPECT_EQ(static_cast<TTypeItem*>(deepest->LastChild())->TypeListModule(), other.get());
}

TEST(DeepTree, MovingManyTypesOutOfAModuleIsLinear) {
    auto module = std::make_unique<TModuleItem>();
    module->SetLanguage(&PascalLanguage());
    TCodeItem* first = BuildChain<TClassItem>(module.get(), kDepth);
    first = module->FirstChild();
    TCodeItem* last = module->AddNew<TClassItem>();
    auto other = std::make_unique<TModuleItem>();
    // Removing the entries one by one from the front of the list would take minutes.
    first->SetOwner(other.get());
    ASSERT_EQ(module->Types().size(), 1u);
    EXPECT_EQ(module->Types()[0], last);
    ASSERT_EQ(other->Types().size(), size_t(kDepth));
    EXPECT_EQ(other->Types()[0], first);
    EXPECT_EQ(module->IndexOfType(last->Name(), kTypeKinds), 0);

    // Deleting it again leaves the list in order, and later changes still find their entries.
    auto* kept = other->AddNew<TClassItem>();
    kept->SetName("Kept");
    other->DeleteChild(first);
    ASSERT_EQ(other->Types().size(), 1u);
    EXPECT_EQ(other->Types()[0], kept);
    kept->SetOwner(module.get());
    EXPECT_TRUE(other->Types().empty());
    EXPECT_EQ(module->Types(), (std::vector<TTypeItem*>{static_cast<TTypeItem*>(last), kept}));
}

} // namespace
} // namespace wf
