#include "editing/pascal/sorting/unsorted_classes.h"

#include "common/exceptions.h"
#include "common/text.h"
#include "editing/framework/string_list.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/sorting/sorting_hints.h"
#include "editing/sync/edit_synchronizer.h"
#include "engine/model/module_item.h"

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
            SortOne(*cls, refusals, [&] { editor.DefaultSort(*cls); });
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
