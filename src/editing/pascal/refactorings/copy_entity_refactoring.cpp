/*
 * Resolves the type, routine, field, property or event at the caret through EntityAt and writes
 * its copied text into the context's copy buffer with TPascalEntityCopier. Title, Check and Apply
 * all resolve the same entity, so the command is refused wherever Apply would find nothing. The
 * editor's lines are only read; the one thing changed is the buffer string.
 */
#include "editing/pascal/refactorings/copy_entity_refactoring.h"

#include "common/exceptions.h"
#include "editing/framework/editor_messages.h"
#include "editing/pascal/copy/pascal_entity_copier.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/refactorings/cursor_targets.h"
#include "engine/model/module_item.h"

namespace wf {

namespace {

// Title, Check and Apply all go through this one lookup, so they agree on the entity. The caret
// point gives the line and column that EntityAt climbs up from.
TCodeItem* EntityAtCaret(const TModuleItem& module, const TRefactoringRequest& request) {
    const TTextPoint caret = request.CaretPoint();
    return EntityAt(module, caret.Line, caret.Column);
}

} // namespace

std::string TCopyEntityRefactoring::Name() const {
    return "QorCopyEntityAction";
}
std::string TCopyEntityRefactoring::ShortName() const {
    return "copy-entity";
}
std::string TCopyEntityRefactoring::Caption() const {
    return "Copy Entity";
}
std::string TCopyEntityRefactoring::Title(const TModuleItem& module,
                                          const TRefactoringRequest& request) const {
    TCodeItem* entity = EntityAtCaret(module, request);
    return entity ? "Copy " + entity->Name() + " to the copy buffer" : Caption();
}

TRefactoringCheck TCopyEntityRefactoring::Check(const TModuleItem& module,
                                                const TRefactoringRequest& request) const {
    return EntityAtCaret(module, request) ? TRefactoringCheck::Allow()
                                          : TRefactoringCheck::Refuse(msg::kNoEntityAtPosition);
}

std::string TCopyEntityRefactoring::Apply(TPascalModuleEditor& editor,
                                          const TRefactoringRequest& request) const {
    TCodeItem* entity = EntityAtCaret(*editor.Module(), request);
    // Apply resolves the entity again against the editor's module rather than relying on an
    // earlier Check.
    if (!entity) throw EVlmToolsException(msg::kNoEntityAtPosition);
    // Check does not test the buffer, so a context without one is refused only here. The
    // assignment below replaces the buffer's contents whole and does not append to them.
    if (!request.Context.CopyBuffer) throw EVlmToolsException("There is no copy buffer here");
    *request.Context.CopyBuffer = TPascalEntityCopier(*editor.Lines()).Copy({entity});
    return "Copied " + entity->Name();
}

} // namespace wf
