/*
 * Builds the member list's display records and puts them in order. Add fills a record from its
 * item. Sort recomputes each record's category from the item and the detail options, then
 * stable-sorts the records by the chosen mode. With access grouping, Sort first takes the access
 * methods out of the list and afterwards puts each one back behind its property.
 */
#include "editing/display/display_cache.h"

#include "common/text.h"
#include "editing/pascal/sorting/sort_order.h"
#include "engine/model/code_item.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace wf {

int DisplayCategory(const TCodeItem& item) {
    switch (item.Kind()) {
    case ckUses:
    case ckModuleSection: return 0;
    case ckUnhandledType: return 4;
    default: return SortKindWeight(item, {});
    }
}

// The returned reference is only good until the next Add or Sort, since both may move the records.
TDisplayRecord& TDisplayCache::Add(TCodeItem* item, bool group) {
    TDisplayRecord& r = records_.emplace_back();
    r.Item = item;
    r.DisplayText = item->GetDisplayDeclaration();
    r.Name = item->Name();
    r.Category = DisplayCategory(*item);
    r.Group = group;
    return r;
}

void TDisplayCache::Sort(TMemberOrder mode, TDetailsSortOptions options, bool descending,
                         bool grouping) {
    const bool groupAccess = options.Contains(dsoGroupAccess);
    for (TDisplayRecord& r : records_) {
        // The category is recomputed from the item on every Sort, so weights set by an earlier
        // call's options do not carry over.
        r.Category = DisplayCategory(*r.Item);
        if (options.Contains(dsoMsgHandlersLast) && IsMessageHandler(*r.Item))
            r.Category = kMessageHandlerWeight;
        // This check comes after the message-handler one, so an access method that is also a
        // message handler ends up with the access weight.
        if (options.Contains(dsoAccessLast) && !groupAccess && IsAccessMethod(*r.Item))
            r.Category = kAccessMethodWeight;
    }
    // With grouping, the access methods leave the list and come back after their properties.
    std::vector<TDisplayRecord> accessors;
    if (groupAccess) {
        auto isAccessor = [](const TDisplayRecord& r) { return IsAccessMethod(*r.Item); };
        std::copy_if(records_.begin(), records_.end(), std::back_inserter(accessors), isAccessor);
        std::erase_if(records_, isAccessor);
        std::stable_sort(accessors.begin(), accessors.end(),
                         [](const TDisplayRecord& a, const TDisplayRecord& b) {
                             return CompareAccessMethods(*a.Item, *b.Item) < 0;
                         });
    }

    auto compare = [&](const TDisplayRecord& a, const TDisplayRecord& b) {
        // The result is three-way (negative, zero or positive). Grouped records precede ungrouped
        // ones in every mode.
        if (grouping && a.Group != b.Group) return a.Group ? -1 : 1;
        const int names = CompareText(a.Name, b.Name);
        int vis = int(a.Item->Visibility()) - int(b.Item->Visibility());
        const int kind = a.Category - b.Category;
        switch (mode) {
        case moName: return names;
        case moVisibility:
            // Descending reverses only the visibility order; records of equal visibility still
            // sort by ascending name.
            if (descending) vis = -vis;
            return vis ? vis : names;
        case moKind: return kind ? kind : names;
        case moVisibilityKind: return vis ? vis : kind ? kind : names;
        case moKindVisibility: return kind ? kind : vis ? vis : names;
        // Modes not listed here, such as moCode, compare every pair as equal, so the stable sort
        // keeps the order the records were added in.
        default: return 0;
        }
    };
    std::stable_sort(
        records_.begin(), records_.end(),
        [&](const TDisplayRecord& a, const TDisplayRecord& b) { return compare(a, b) < 0; });

    if (accessors.empty()) return;
    // Each property's access methods follow it in the order just sorted; those of a property
    // that is not listed go last. One pass: looking up each property in the list and inserting
    // behind it would take time with the square of a large class's members.
    std::unordered_map<const TCodeItem*, std::vector<size_t>> byProperty;
    // Example: accessors sorted as [GetB, SetA, GetA] give A→[1,2] and B→[0], so rows A, B become
    // A, SetA, GetA, B, GetB.
    for (size_t i = 0; i < accessors.size(); ++i) {
        const TPropertyLink* link = accessors[i].Item->PropRef();
        // Accessors with no property link gather under nullptr. No row matches that key, because
        // rows without an item are skipped when looking up.
        byProperty[link ? link->Property : nullptr].push_back(i);
    }
    std::vector<bool> placed(accessors.size(), false);
    std::vector<TDisplayRecord> out;
    out.reserve(records_.size() + accessors.size());
    for (TDisplayRecord& r : records_) {
        const TCodeItem* item = r.Item;
        out.push_back(std::move(r));
        auto behind = item ? byProperty.find(item) : byProperty.end();
        if (behind == byProperty.end()) continue;
        for (size_t i : behind->second) {
            out.push_back(std::move(accessors[i]));
            placed[i] = true;
        }
        byProperty.erase(behind); // only behind the property's first row
    }
    // Accessors whose property has no row, and unlinked ones, go last in their sorted order.
    for (size_t i = 0; i < accessors.size(); ++i)
        if (!placed[i]) out.push_back(std::move(accessors[i]));
    records_ = std::move(out);
}

} // namespace wf
