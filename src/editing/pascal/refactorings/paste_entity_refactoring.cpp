/*
 * Pastes the copy buffer into the class at the caret, or into the module when the caret is outside
 * any class, through PasteEntities. Check and Apply refuse a missing or empty buffer with the same
 * message. Apply also throws that message when PasteEntities reports zero pasted entities.
 */
#include "editing/pascal/refactorings/paste_entity_refactoring.h"

#include "common/exceptions.h"
#include "editing/pascal/copy/pascal_entity_copier.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/refactorings/cursor_targets.h"
#include "engine/model/module_item.h"

namespace wf {

namespace {
constexpr const char* kNothingToPaste = "Nothing to paste";
} // namespace

std::string TPasteEntityRefactoring::Name() const {
    return "QorPasteEntityAction";
}
std::string TPasteEntityRefactoring::ShortName() const {
    return "paste-entity";
}
std::string TPasteEntityRefactoring::Caption() const {
    return "Paste Entity";
}
std::string TPasteEntityRefactoring::Title(const TModuleItem& module,
                                           const TRefactoringRequest& request) const {
    TCodeItem* cls = ClassAtLine(module, request.CaretPoint().Line);
    // Uses the same ClassAtLine lookup as Apply, so the class named in the title is where the
    // paste lands.
    return cls ? "Paste copied entities into " + cls->Name() : "Paste copied entities";
}

TRefactoringCheck TPasteEntityRefactoring::Check(const TModuleItem&,
                                                 const TRefactoringRequest& request) const {
    const std::string* buffer = request.Context.CopyBuffer;
    return buffer && !buffer->empty() ? TRefactoringCheck::Allow()
                                      : TRefactoringCheck::Refuse(kNothingToPaste);
}

std::string TPasteEntityRefactoring::Apply(TPascalModuleEditor& editor,
                                           const TRefactoringRequest& request) const {
    const std::string* buffer = request.Context.CopyBuffer;
    if (!buffer || buffer->empty()) throw EVlmToolsException(kNothingToPaste);
    TCodeItem* target = ClassAtLine(*editor.Module(), request.CaretPoint().Line);
    // Outside any class-like type, and outside its method bodies, the module itself becomes the
    // target.
    if (!target) target = editor.Module();
    // A pasted count of zero is reported the same way as an empty buffer, so the user sees one
    // message for both.
    if (PasteEntities(editor, target, *buffer) == 0) throw EVlmToolsException(kNothingToPaste);
    return {};
}

} // namespace wf
