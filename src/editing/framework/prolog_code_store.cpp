/*
 * Keeps a copy of each item's prolog lines, matched by item address through a linear search. Add
 * must run while the lines still stand where the item says, and GetPrologCode can run afterwards.
 */
#include "editing/framework/prolog_code_store.h"

#include "common/text.h"
#include "editing/framework/string_list.h"
#include "engine/model/code_item.h"

#include <algorithm>

namespace wf {

const TPrologCodeItem* TPrologCodeStore::Find(const TCodeItem& item) const {
    auto it = std::find_if(items_.begin(), items_.end(),
                           [&](const TPrologCodeItem& p) { return p.Item == &item; });
    return it == items_.end() ? nullptr : &*it;
}

void TPrologCodeStore::Add(const TCodeItem& item, const TStringList& lines) {
    if (!item.HasProlog() || Find(item)) return;
    TPrologCodeItem entry{&item, {}};
    int last = std::min(item.LineNr(), lines.Count()) - 1;
    for (int i = item.PrologLine(); i <= last; ++i) entry.Lines.push_back(lines[i]);
    // An empty run is not stored, so GetPrologCode returns empty for that item.
    if (!entry.Lines.empty()) items_.push_back(std::move(entry));
}

void TPrologCodeStore::Add(const std::vector<TCodeItem*>& items, const TStringList& lines) {
    for (const TCodeItem* item : items)
        if (item) Add(*item, lines);
}

std::string TPrologCodeStore::GetPrologCode(const TCodeItem& item) const {
    const TPrologCodeItem* entry = Find(item);
    return entry ? JoinLines(entry->Lines) : std::string();
}

} // namespace wf
