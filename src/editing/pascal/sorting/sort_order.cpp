#include "editing/pascal/sorting/sort_order.h"

#include "common/text.h"
#include "engine/model/member_items.h"
#include "engine/model/proc_items.h"
#include "engine/model/type_items.h"

#include <algorithm>

namespace wf {

namespace {

int MethodKindWeight(TMethodKind kind) {
    switch (kind) {
    case mkConstructor: return 13;
    case mkDestructor: return 14;
    case mkOperator: return 17;
    default: return 16;
    }
}

int Sign(int v) {
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

const TCodeItem* LinkedProperty(const TCodeItem& item) {
    const TPropertyLink* link = item.PropRef();
    return link ? link->Property : nullptr;
}

} // namespace

bool IsAccessMethod(const TCodeItem& item) {
    return LinkedProperty(item) != nullptr;
}

bool IsMessageHandler(const TCodeItem& item) {
    auto* proc = dynamic_cast<const TProcItem*>(&item);
    return proc && proc->Binding() == bkMessage;
}

int SortKindWeight(const TCodeItem& item, TDetailsSortOptions options) {
    if (item.Kind() == ckMethodImpl) {
        auto& impl = static_cast<const TProcItem&>(item);
        if (impl.DeclItem()) return SortKindWeight(*impl.DeclItem(), options);
    }
    const TCodeItemKind kind = item.Kind();
    if (kind == ckUses) return 0;
    if (kind == ckNameSpace) return 1;
    if (InKinds(kDelegateKinds, kind)) return 2;
    if (InKinds(kTypeKinds, kind)) return 3;
    if (kind == ckEnum) return 4;
    if (kind == ckField) {
        switch (static_cast<const TFieldItem&>(item).FieldKind()) {
        case fkConst: return 7;
        case fkStatic: return 9;
        default: return 8;
        }
    }
    if (kind == ckResClause) return 10;
    if (InKinds(kRoutineKinds, kind)) {
        auto& proc = static_cast<const TProcItem&>(item);
        if (options.Contains(dsoAccessLast) && IsAccessMethod(item)) return kAccessMethodWeight;
        if (options.Contains(dsoMsgHandlersLast) && IsMessageHandler(item))
            return kMessageHandlerWeight;
        return MethodKindWeight(proc.MethodKind());
    }
    if (kind == ckProperty) return 20;
    if (kind == ckEvent) return 21;
    return 8;
}

void LinkAccessMethods(TClassItem& cls) {
    cls.ForEachChild([&](TCodeItem* child) {
        auto* prop = dynamic_cast<TPropertyItem*>(child);
        if (!prop) return;
        auto link = [&](std::string_view accessor, bool writer) {
            if (accessor.empty()) return;
            cls.ForEachChild([&](TCodeItem* m) {
                if (m->Kind() == ckMethod && SameText(m->Name(), accessor))
                    m->SetPropRef(TPropertyLink{prop, rwMethod, writer});
            });
        };
        link(prop->ReadSpec(), false);
        link(prop->WriteSpec(), true);
    });
}

int CompareAccessMethods(const TCodeItem& a, const TCodeItem& b) {
    const TCodeItem* pa = LinkedProperty(a);
    const TCodeItem* pb = LinkedProperty(b);
    if (!pa || !pb) return Sign(CompareText(a.Name(), b.Name()));
    if (pa == pb) {
        auto isGetter = [](const TCodeItem& m) {
            auto* proc = dynamic_cast<const TProcItem*>(&m);
            return proc && proc->MethodKind() == mkFunction;
        };
        return int(isGetter(b)) - int(isGetter(a));
    }
    return Sign(pa->CompareNames(*pb));
}

int TMemberComparator::Compare(const TCodeItem& a, const TCodeItem& b) const {
    const int visDiff = int(a.Visibility()) - int(b.Visibility());
    const int weightA = SortKindWeight(a, options_);
    const int weightB = SortKindWeight(b, options_);
    const int kindDiff = weightA - weightB;
    if (classMembers_ && (a.Visibility() == scDefault || b.Visibility() == scDefault)) {
        if (visDiff != 0) return visDiff;
        if (kindDiff != 0) return kindDiff;
    }
    const int nameCmp = a.CompareNames(b);
    if (nameCmp == 0) return 0;
    int result = 0;
    switch (mode_) {
    case moName: result = nameCmp; break;
    case moVisibility: result = visDiff; break;
    case moKind: result = kindDiff; break;
    case moVisibilityKind: result = visDiff != 0 ? visDiff : kindDiff; break;
    case moKindVisibility: result = kindDiff != 0 ? kindDiff : visDiff; break;
    case moCode: break;
    }
    if (result == 0 && weightA == kAccessMethodWeight && weightB == kAccessMethodWeight)
        result = CompareAccessMethods(a, b);
    return result != 0 ? result : nameCmp;
}

void SortMembers(std::vector<TCodeItem*>& items, TMemberOrder mode, TDetailsSortOptions options,
                 bool classMembers) {
    std::stable_sort(items.begin(), items.end(), TMemberComparator(mode, options, classMembers));
}

} // namespace wf
