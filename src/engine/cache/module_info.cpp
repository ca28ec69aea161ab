/*
 * Implements the module record's construction and the priority list's bookkeeping. The list owns
 * one reference per entry and marks each entry as listed. Removing an entry marks it as removed
 * before its reference is dropped. Lookups scan the list in order, so the first match wins.
 */
#include "engine/cache/module_info.h"

#include "common/text.h"
#include "engine/model/source_language.h"

#include <algorithm>

namespace wf {

TModuleInfo::TModuleInfo(int32_t key, TSourceLanguageKind language)
    : key_(key), model_(std::make_unique<TModuleItem>()), language_(language) {
    // The new model is given its language before anything else can reach it.
    model_->SetLanguage(&LanguageOf(language));
}

TModuleInfo::~TModuleInfo() = default;

void TModuleInfoList::Add(TModuleInfo* module) {
    module->inList_ = true;
    items_.push_back(module);
}

void TModuleInfoList::Delete(int index) {
    // at() throws std::out_of_range on a bad index before the list or the module is touched.
    TModuleInfo* module = items_.at(static_cast<size_t>(index));
    items_.erase(items_.begin() + index);
    module->inList_ = false;
    // The removed state is published with release ordering before the reference goes, so a parse
    // holding its own reference fails its cancel test.
    module->state_.store(misRemoved, std::memory_order_release);
    // This may destroy the module, so nothing uses the pointer afterwards.
    module->Release();
}

void TModuleInfoList::Clear() {
    while (!items_.empty()) Delete(Count() - 1);
}

// `to` indexes the list after removal: moving 0 to 2 in [A,B,C,D] gives [B,C,D], then [B,C,A,D].
void TModuleInfoList::Move(int from, int to) {
    if (from == to) return;
    TModuleInfo* module = items_.at(static_cast<size_t>(from));
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, module);
}

int TModuleInfoList::IndexOf(const TModuleInfo* module) const {
    auto it = std::find(items_.begin(), items_.end(), module);
    // -1 when the module is not listed.
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

TModuleInfo* TModuleInfoList::FindByName(const std::string& name) const {
    for (TModuleInfo* m : items_)
        if (SameText(m->ModuleName(), name)) return m;
    return nullptr;
}

TModuleInfo* TModuleInfoList::FindByKey(int32_t key) const {
    for (TModuleInfo* m : items_)
        if (m->Key() == key) return m;
    return nullptr;
}

} // namespace wf
