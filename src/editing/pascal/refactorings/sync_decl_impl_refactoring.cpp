/*
 * Moves the cursor between a routine's declaration and its implementation without changing text.
 * Partner finds the routine at the caret and its other half. Check allows only when such a half
 * exists, and Locate returns that half's line and item start as the new place. Actions offers
 * nothing, and Apply always throws, because this refactoring reports a place rather than an edit.
 */
#include "editing/pascal/refactorings/sync_decl_impl_refactoring.h"

#include "common/exceptions.h"
#include "editing/pascal/refactorings/cursor_targets.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"

namespace wf {

namespace {

constexpr const char* kNoRoutine = "No method or procedure at cursor position";

// The declaration of an implementation, the implementation of a declaration; null for a
// routine without its other half (abstract, external, not written yet).
TProcItem* Partner(const TModuleItem& module, const TRefactoringRequest& request) {
    const TTextPoint caret = request.CaretPoint();
    TProcItem* routine = RoutineAt(module, caret.Line, caret.Column);
    if (!routine) return nullptr;
    // ImplItem is tried first, so a declaration yields its implementation; otherwise DeclItem
    // gives the declaration of an implementation.
    TProcItem* partner = routine->ImplItem() ? routine->ImplItem() : routine->DeclItem();
    // A partner with a negative line number has no place in the text and counts as none, so Check
    // refuses it and Locate returns nullopt.
    return partner && partner->LineNr() >= 0 ? partner : nullptr;
}

} // namespace

std::string TSyncDeclImplRefactoring::Name() const {
    return "QorSyncDeclImplAction";
}
std::string TSyncDeclImplRefactoring::ShortName() const {
    return "sync-decl-impl";
}
std::string TSyncDeclImplRefactoring::Caption() const {
    return "Sync Decl Impl";
}
TRefactoringResult TSyncDeclImplRefactoring::Result() const {
    return TRefactoringResult::Place;
}

TRefactoringCheck TSyncDeclImplRefactoring::Check(const TModuleItem& module,
                                                  const TRefactoringRequest& request) const {
    return Partner(module, request) ? TRefactoringCheck::Allow()
                                    : TRefactoringCheck::Refuse(kNoRoutine);
}

// A move of the cursor is no code action.
std::vector<TRefactoringAction>
TSyncDeclImplRefactoring::Actions(const TModuleItem&, const TRefactoringRequest&) const {
    return {};
}

std::string TSyncDeclImplRefactoring::Apply(TPascalModuleEditor&,
                                            const TRefactoringRequest&) const {
    // Always throws: the text is never edited, and the cursor's new place comes from Locate.
    throw EVlmToolsException(Caption() + " moves the cursor and changes no text");
}

std::optional<TTextPoint>
TSyncDeclImplRefactoring::Locate(const TModuleItem& module,
                                 const TRefactoringRequest& request) const {
    TProcItem* partner = Partner(module, request);
    if (!partner) return std::nullopt;
    // The column is the partner's item start position on its line.
    return TTextPoint{partner->LineNr(), partner->ItemStartPos()};
}

} // namespace wf
