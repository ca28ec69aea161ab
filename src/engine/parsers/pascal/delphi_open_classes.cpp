// Recovery from a class whose "end" is not typed yet (or whose heading is broken) when routine
// bodies follow it directly: a program, or a class declared in the implementation.
#include "engine/parsers/pascal/delphi_module_explorer.h"

#include <algorithm>
#include <climits>

namespace wf {

namespace {

// What a routine's declaration part can hold besides local routines.
constexpr TCodeItemKinds kLocalDeclarationKinds =
    kTypeKinds | kDelegateKinds | Kinds(ckField, ckCodeSection, ckEnum, ckUnhandledType, ckVar);

} // namespace

void TDelphiModuleExplorer::CloseClassesOpenAtBody() {
    // "begin" or "asm" cannot stand in a class body: the classes open here end before it, and the
    // method heading just before it (with the declarations that follow it) is a routine whose
    // body this is. Without this, every routine up to the next "end" would become a method.
    if (inInitialization_ || stack_.size() <= 1 || stack_.back().Marker != kwNone ||
        !IsClassLikeItem(stack_.back().Item))
        return;
    TCodeItem* inner = stack_.back().Item;
    int first = inner->ChildCount();
    while (first > 0 && InKinds(kLocalDeclarationKinds, inner->Child(first - 1)->Kind())) --first;
    TProcItem* heading = nullptr;
    if (first > 0 && inner->Child(first - 1)->Kind() == ckMethod)
        heading = static_cast<TProcItem*>(inner->Child(first - 1));
    int endLine = Line0() - 1;
    if (heading) {
        endLine = heading->LineNr() - 1;
        if (heading->PrologLine() >= 0) endLine = std::min(endLine, heading->PrologLine() - 1);
    }
    TCodeItem* outermost = nullptr;
    while (stack_.size() > 1 && stack_.back().Marker == kwNone && IsClassLikeItem(stack_.back().Item)) {
        outermost = stack_.back().Item;
        outermost->SetEnd(std::max(endLine, outermost->HeaderEndLine()), INT_MAX);
        stack_.pop_back();
    }
    TCodeItem* owner = outermost->Owner() ? outermost->Owner() : Module();
    container_ = owner;
    containerMode_ = false;
    section_ = cskUndefined;
    visibility_ = outermost->Visibility();
    if (!heading) return;
    auto* routine = owner->AddNew<TProcData>();
    routine->Assign(*heading);
    routine->SetClassMethod(false);
    routine->SetVisibility(visibility_);
    while (inner->ChildCount() > first) {
        TCodeItem* local = inner->Child(first);
        local->SetOwner(routine);
        local->SetVisibility(visibility_);
    }
    inner->DeleteChild(heading);
    container_ = routine;
}

} // namespace wf
