#include "editing/pascal/refactorings/normalize_uses_refactoring.h"

#include "editing/pascal/generation/source_generation_messages.h"
#include "editing/pascal/pascal_editor_service.h"
#include "editing/pascal/pascal_module_editor.h"
#include "engine/model/module_item.h"

namespace wf {

std::string TNormalizeUsesRefactoring::Name() const {
    return "QorNormalizeUsesAction";
}
std::string TNormalizeUsesRefactoring::Caption() const {
    return "Normalize Uses";
}

TRefactoringCheck TNormalizeUsesRefactoring::Check(const TModuleItem& module,
                                                   const TRefactoringRequest&) const {
    bool found = false;
    module.ForEachChild([&](const TCodeItem* c) {
        if (c->Kind() == ckUses && c->LineNr() >= 0) found = true;
    });
    return found ? TRefactoringCheck::Allow()
                 : TRefactoringCheck::Refuse(genmsg::kNoUsesClauseAtCursor);
}

std::string TNormalizeUsesRefactoring::Apply(TPascalModuleEditor& editor,
                                             const TRefactoringRequest& request) const {
    const bool singleLine =
        request.Argument("singleLine") == "true" || editor.SortingOptions().ForceSingleLineUses();
    TPascalEditorService(editor).FormatUsesClauses(singleLine);
    return {};
}

} // namespace wf
