/*
 * Actions are named callbacks kept in a list that is searched by name regardless of case. Menu
 * items form a tree that owns its children, and an item may point at an action without owning it.
 * SourceEditorOf picks the first file editor of a module that names a ".pas" or ".cs" file and
 * offers an edit buffer.
 */
#include "ide/actions.h"

#include "common/text.h"
#include "ide/edit_buffer.h"
#include "ide/modules.h"

#include <algorithm>

namespace wf {

THostAction::THostAction(std::string name, std::string caption, std::function<void()> onExecute)
    : name_(std::move(name)), caption_(std::move(caption)), onExecute_(std::move(onExecute)) {}

// A disabled action, or one without a callback, runs nothing and answers false.
bool THostAction::Execute() {
    if (!enabled_ || !onExecute_) return false;
    onExecute_();
    return true;
}

THostAction& THostActionList::Add(std::shared_ptr<THostAction> action) {
    actions_.push_back(std::move(action));
    return *actions_.back();
}

THostAction* THostActionList::FindAction(const std::string& name) const {
    for (const auto& a : actions_)
        if (SameText(a->Name(), name)) return a.get();
    return nullptr;
}

// Only the first action whose name matches is removed.
bool THostActionList::Remove(const std::string& name) {
    auto it = std::find_if(actions_.begin(), actions_.end(),
                           [&](const auto& a) { return SameText(a->Name(), name); });
    if (it == actions_.end()) return false;
    actions_.erase(it);
    return true;
}

THostMenuItem::THostMenuItem(std::string name, std::string caption, THostAction* action)
    : name_(std::move(name)), caption_(std::move(caption)), action_(action) {}

THostMenuItem& THostMenuItem::Insert(int index, std::string name, std::string caption,
                                     THostAction* action) {
    auto item = std::make_unique<THostMenuItem>(std::move(name), std::move(caption), action);
    // Any index out of range, negative ones included, appends: Insert(-1, ...) on a menu of three
    // items adds a fourth at the end.
    auto pos = (index < 0 || index >= Count()) ? items_.end() : items_.begin() + index;
    return **items_.insert(pos, std::move(item));
}

bool THostMenuItem::Remove(const THostMenuItem& item) {
    auto it =
        std::find_if(items_.begin(), items_.end(), [&](const auto& p) { return p.get() == &item; });
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
}

// Searches depth-first, this item before its children, so the first match in pre-order wins.
THostMenuItem* THostMenuItem::Find(const std::string& name) {
    if (SameText(name_, name)) return this;
    for (auto& child : items_)
        if (auto* found = child->Find(name)) return found;
    return nullptr;
}

IEditBuffer* SourceEditorOf(IModule& module) {
    for (int i = 0; i < module.FileEditorCount(); ++i) {
        IModuleFileEditor* editor = module.FileEditor(i);
        if (!editor) continue;
        std::string name = editor->FileName();
        // Editors whose file names do not end in ".pas" or ".cs" are skipped even when they could
        // offer a buffer.
        if (!EndsWithText(name, ".pas") && !EndsWithText(name, ".cs")) continue;
        if (IEditBuffer* buffer = editor->AsSourceEditor()) return buffer;
    }
    return nullptr;
}

} // namespace wf
