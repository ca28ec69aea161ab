/*
 * Builds the Pascal module editor and answers its sorting options. Also registers, for lanPascal,
 * factories that make the Pascal options and the editor.
 */
#include "editing/pascal/pascal_module_editor.h"

#include "editing/pascal/sorting/sorting_options.h"

#include <memory>

namespace wf {

TPascalModuleEditor::TPascalModuleEditor(TModuleItem* module, TEditSynchronizer& synchronizer,
                                         TEditorInterface* view)
    : TModuleEditor(module, synchronizer, view) {}

const TPascalSortingOptions& TPascalModuleEditor::SortingOptions() const {
    // Options set through SetSortingOptions win. Without them, the result of
    // PascalSortingOptions() is answered.
    return sorting_ ? *sorting_ : PascalSortingOptions();
}

void RegisterPascalEditor() {
    TModuleEditorOptions::RegisterOptionsClass(
        lanPascal, [] { return std::make_unique<TPascalEditorOptions>(); });
    // The factory passes the module, the synchronizer and the possibly null view straight to the
    // constructor.
    TModuleEditorRegistry::Register(lanPascal,
                                    [](TModuleItem* m, TEditSynchronizer& s, TEditorInterface* v) {
                                        return std::make_unique<TPascalModuleEditor>(m, s, v);
                                    });
}

} // namespace wf
