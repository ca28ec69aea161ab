#include "editing/pascal/sorting/unsorted_classes.h"

#include "common/exceptions.h"
#include "common/format.h"
#include "common/text.h"
#include "editing/framework/string_list.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/sorting/pascal_class_sorting.h"
#include "editing/pascal/sorting/sorting_hints.h"
#include "editing/pascal/sorting/sorting_messages.h"
#include "editing/pascal/sorting/sorting_options.h"
#include "editing/sync/edit_synchronizer.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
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
// region only with SortInRegions, and never inside one that holds regions); -1 when there is none.
int RegionKeptAsItStands(const TClassItem& cls, const TPascalSortingOptions& options) {
    const TModuleItem* module = cls.Module();
    if (!module) return -1;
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
        if (std::any_of(members.begin(), members.end(), [&](TCodeItem* m) {
                return m->LineNr() > region->StartLine() && m->LineNr() < region->EndLine();
            }))
            return region->StartLine();
    }
    return -1;
}

// Whether sorting the class leaves it sorted, tried on a copy of the text and read again. Where
// a region is copied as it stands, that depends on what it holds and where it goes.
bool SortLeavesSorted(const std::string& text, const TClassItem& cls,
                      const TPascalSortingOptions& options) {
    auto classAt = [&](TModuleItem& module) -> TCodeItem* {
        for (TCodeItem* c : TSortingHintsExtractor::ClassLikeTypes(module))
            if (c->LineNr() == cls.LineNr() && SameText(c->Name(), cls.Name())) return c;
        return nullptr;
    };
    TDelphiModuleExplorer explorer;
    explorer.Explore(nullptr, false, text);
    std::unique_ptr<TModuleItem> module = explorer.TakeModule();
    TCodeItem* copy = classAt(*module);
    if (!copy) return true; // the sort itself answers for what it cannot find
    TStringList lines;
    lines.SetText(text);
    TStringsSynchronizer synchronizer(lines);
    TPascalModuleEditor editor(module.get(), synchronizer);
    editor.SetSortingOptions(&options);
    try {
        TEditCommand command(editor);
        editor.DefaultSort(*copy);
    } catch (const std::exception&) {
        return true; // refused: the sort gives its own reason
    }
    TDelphiModuleExplorer sortedExplorer;
    sortedExplorer.Explore(nullptr, false, lines.Text());
    std::unique_ptr<TModuleItem> sorted = sortedExplorer.TakeModule();
    TCodeItem* result = classAt(*sorted);
    return !result || TSortingHintsExtractor(options).IsSorted(*result);
}

// Why a class would stay unsorted after a sort that copies one of its regions, or nothing.
std::string RegionRefusal(const TCodeItem& item, const TPascalModuleEditor& editor) {
    const auto& cls = static_cast<const TClassItem&>(item);
    const TPascalSortingOptions& options = editor.SortingOptions();
    const int region = RegionKeptAsItStands(cls, options);
    if (region < 0 || !editor.Lines() || SortLeavesSorted(editor.Lines()->Text(), cls, options))
        return {};
    return Format(options.SortInRegions() ? sortmsg::kNestedRegionKeepsOrder
                                          : sortmsg::kRegionKeepsOrder,
                  cls.Name(), region + 1);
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
                std::string keepsOrder = RegionRefusal(*cls, editor);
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
