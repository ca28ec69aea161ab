#include "editing/display/display_cache.h"

#include "common/text.h"
#include "editing/pascal/sorting/sort_order.h"
#include "engine/model/code_item.h"

#include <algorithm>

namespace wf {

int DisplayCategory(const TCodeItem& item) {
    switch (item.Kind()) {
    case ckUses:
    case ckModuleSection: return 0;
    case ckUnhandledType: return 4;
    default: return SortKindWeight(item, {});
    }
}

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
        r.Category = DisplayCategory(*r.Item);
        if (options.Contains(dsoMsgHandlersLast) && IsMessageHandler(*r.Item))
            r.Category = kMessageHandlerWeight;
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
        if (grouping && a.Group != b.Group) return a.Group ? -1 : 1;
        const int names = CompareText(a.Name, b.Name);
        int vis = int(a.Item->Visibility()) - int(b.Item->Visibility());
        const int kind = a.Category - b.Category;
        switch (mode) {
        case moName: return names;
        case moVisibility:
            if (descending) vis = -vis;
            return vis ? vis : names;
        case moKind: return kind ? kind : names;
        case moVisibilityKind: return vis ? vis : kind ? kind : names;
        case moKindVisibility: return kind ? kind : vis ? vis : names;
        default: return 0;
        }
    };
    std::stable_sort(
        records_.begin(), records_.end(),
        [&](const TDisplayRecord& a, const TDisplayRecord& b) { return compare(a, b) < 0; });

    for (TDisplayRecord& accessor : accessors) {
        const TPropertyLink* link = accessor.Item->PropRef();
        auto property =
            std::find_if(records_.begin(), records_.end(),
                         [&](const TDisplayRecord& r) { return link && r.Item == link->Property; });
        if (property == records_.end()) {
            records_.push_back(std::move(accessor));
            continue;
        }
        // After the property and the access methods already placed behind it.
        auto at = property + 1;
        while (at != records_.end() && IsAccessMethod(*at->Item) && at->Item->PropRef() &&
               at->Item->PropRef()->Property == link->Property)
            ++at;
        records_.insert(at, std::move(accessor));
    }
}

} // namespace wf
