#include "editing/pascal/sorting/unsorted_classes.h"

#include "common/exceptions.h"
#include "common/format.h"
#include "common/text.h"
#include "editing/framework/string_list.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/sorting/pascal_class_sorting.h"
#include "editing/pascal/sorting/sorting_hints.h"
#include "editing/pascal/sorting/sorting_messages.h"
#include "editing/sync/edit_synchronizer.h"
#include "engine/model/module_item.h"
#include "engine/model/source_region.h"
#include "engine/model/type_items.h"

#include <algorithm>

namespace wf {

namespace {

// Runs one sort; a refusal is answered, anything else is done.
template <class F>
void SortOne(const TCodeItem& item, std::vector<TSortRefusal>& refusals, F&& sort) {
    auto refuse = [&](std::string reason) {
        refusals.push_back(
            {item.Name(), item.LineNr() + 1, item.ItemStartPos(), std::move(reason)});
    };
    try {
        sort();
    } catch (const ENothingToArrange&) {
    } catch (const EAbort&) {
        refuse("it contains compiler directives that sorting would erase");
    } catch (const EVlmToolsException& e) {
        refuse(e.what());
    }
}

// A region of the class body whose members the sort copies as they stand (it sorts inside a
// region only with SortInRegions, and never inside one that holds regions): such a class stays
// unsorted whatever the sort does, so it is refused with the region as the reason.
std::string RegionThatKeepsOrder(const TCodeItem& item, const TPascalSortingOptions& options) {
    const auto& cls = static_cast<const TClassItem&>(item);
    const TModuleItem* module = cls.Module();
    if (!module) return {};
    const int first = cls.HeaderEndLine() + 1, last = cls.EndLine() - 1;
    const std::vector<TCodeItem*> members = SortableMembers(cls);
    std::vector<const TSourceRegion*> pending;
    const TSourceRegion& root = module->RootRegion();
    for (int i = 0; i < root.ChildCount(); ++i) pending.push_back(root.Child(i));
    while (!pending.empty()) {
        const TSourceRegion* region = pending.back();
        pending.pop_back();
        const bool inside =
            region->StartLine() >= first && !region->IsOpen() && region->EndLine() <= last;
        if (!inside) {
            for (int i = 0; i < region->ChildCount(); ++i) pending.push_back(region->Child(i));
            continue;
        }
        if (options.SortInRegions() && region->ChildCount() == 0) continue;
        const bool holdsMembers = std::any_of(members.begin(), members.end(), [&](TCodeItem* m) {
            return m->LineNr() > region->StartLine() && m->LineNr() < region->EndLine();
        });
        if (holdsMembers)
            return Format(options.SortInRegions() ? sortmsg::kNestedRegionKeepsOrder
                                                  : sortmsg::kRegionKeepsOrder,
                          cls.Name(), region->StartLine() + 1);
    }
    return {};
}

} // namespace

std::vector<TSortRefusal> SortUnsortedClasses(TModuleItem& module, TPascalModuleEditor& editor,
                                              const std::string& className) {
    std::vector<TCodeItem*> classes = TSortingHintsExtractor::ClassLikeTypes(module);
    if (!className.empty()) {
        std::erase_if(classes, [&](TCodeItem* t) { return !SameText(t->Name(), className); });
        if (classes.empty()) throw EVlmToolsException("no class named " + className);
    }
    const TPascalSortingOptions& options = editor.SortingOptions();
    TSortingHintsExtractor extractor(options);
    std::vector<TSortRefusal> refusals;
    // Bottom to top: the editor keeps the lines of the classes above in step. Each class edits
    // only its own body and implementations, so the edits of all of them go in one batch.
    std::reverse(classes.begin(), classes.end());
    editor.BeginBatch();
    try {
        for (TCodeItem* cls : classes) {
            if (!extractor.ShouldCheck(*cls, true) || extractor.IsSorted(*cls)) continue;
            SortOne(*cls, refusals, [&] {
                std::string keepsOrder = RegionThatKeepsOrder(*cls, options);
                if (!keepsOrder.empty()) throw EVlmToolsException(keepsOrder);
                editor.DefaultSort(*cls);
            });
        }
    } catch (...) {
        editor.EndBatch();
        throw;
    }
    editor.EndBatch();
    if (className.empty() && options.SortingHints().Contains(shModule))
        SortOne(module, refusals, [&] { editor.DefaultSort(module); });
    std::reverse(refusals.begin(), refusals.end());
    return refusals;
}

std::vector<TSortRefusal> TrySortUnsortedClasses(const std::string& text, TModuleItem& module) {
    TStringList lines;
    lines.SetText(text);
    TStringsSynchronizer synchronizer(lines);
    TPascalModuleEditor editor(&module, synchronizer);
    editor.SetSortingOptions(&PascalSortingOptions());
    TEditCommand command(editor);
    return SortUnsortedClasses(module, editor);
}

} // namespace wf
