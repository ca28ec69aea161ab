/*
 * Computes the default sort order of class members: a weight for each item kind, a name index of
 * methods that ties property accessors to their methods, and a comparator that combines
 * visibility, kind weight and name under each sort mode. LinkAccessMethods has to run before
 * weights are taken, because IsAccessMethod reads only the property link that it sets; without it
 * no method gets the access-method weight. SortMembers applies the comparator with a stable sort,
 * so members that compare equal keep their input order.
 */
#include "editing/pascal/sorting/sort_order.h"

#include "common/text.h"
#include "common/utf8.h"
#include "engine/model/member_items.h"
#include "engine/model/proc_items.h"
#include "engine/model/type_items.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace wf {

namespace {

// Routines fall between fields and resource clauses on one side and properties on the other:
// constructors 13, destructors 14, operators 17, all other routines 16. With the detail options
// on, access methods (18) and message handlers (19) therefore come after every one of them.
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

// An implementation that has a declaration takes the declaration's weight. Without one, it is
// weighed by its own kind below.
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
    // Constants weigh 7, static fields 9, and every other field kind 8. Kinds not matched anywhere
    // below also weigh 8, so they sort among the instance fields.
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
        // The access test comes first, so a method that is both an accessor and a message handler
        // weighs 18 when dsoAccessLast is set.
        if (options.Contains(dsoAccessLast) && IsAccessMethod(item)) return kAccessMethodWeight;
        if (options.Contains(dsoMsgHandlersLast) && IsMessageHandler(item))
            return kMessageHandlerWeight;
        return MethodKindWeight(proc.MethodKind());
    }
    if (kind == ckProperty) return 20;
    if (kind == ckEvent) return 21;
    return 8;
}

TMethodsByName::TMethodsByName(std::vector<TCodeItem*> methods, size_t lookups, bool caseSensitive)
    : methods_(std::move(methods)), caseSensitive_(caseSensitive) {
    // Grouping starts only when methods times lookups exceeds 4096. For example, 30 methods with
    // 100 lookups (3000) keep plain scanning, while 50 methods with 100 lookups (5000) are
    // grouped.
    if (methods_.size() * lookups <= kScanLimit) return;
    grouped_ = true;
    for (size_t i = 0; i < methods_.size(); ++i) {
        if (utf8::IsAscii(methods_[i]->Name()))
            ascii_[Lower(methods_[i]->Name())].push_back(i);
        else
            other_.push_back(i);
    }
}

bool TMethodsByName::Same(size_t i, std::string_view name) const {
    const std::string& own = methods_[i]->Name();
    return caseSensitive_ ? own == name : SameText(own, name);
}

void TMethodsByName::ForEachIndex(std::string_view name, const std::function<void(size_t)>& found) {
    if (!grouped_ || !utf8::IsAscii(name)) {
        // Folding may make a name outside ASCII equal to an ASCII one.
        for (size_t i = 0; i < methods_.size(); ++i)
            if (Same(i, name)) found(i);
        return;
    }
    // Bucket hits are checked again with Same, because a case-sensitive lookup needs the exact
    // text and not just the same lower-case key. Bucket hits are reported before the names in
    // other_, so the calls do not come in code order overall.
    if (auto it = ascii_.find(Lower(name)); it != ascii_.end())
        for (size_t i : it->second)
            if (Same(i, name)) found(i);
    for (size_t i : other_)
        if (Same(i, name)) found(i);
}

void TMethodsByName::ForEachNamed(std::string_view name,
                                  const std::function<void(TCodeItem*)>& found) {
    ForEachIndex(name, [&](size_t i) { found(methods_[i]); });
}

TCodeItem* TMethodsByName::First(std::string_view name) {
    size_t first = methods_.size();
    // Taking the smallest index keeps the result first in code order, even though ForEachIndex
    // reports bucket hits before the other names.
    ForEachIndex(name, [&](size_t i) { first = std::min(first, i); });
    return first < methods_.size() ? methods_[first] : nullptr;
}

// The returned reference points into key_, so it holds only until the next call to Lower.
const std::string& TMethodsByName::Lower(std::string_view name) {
    key_.assign(name);
    for (char& c : key_) c = AsciiLower(c);
    return key_;
}

void LinkAccessMethods(TClassItem& cls) {
    std::vector<TPropertyItem*> props;
    std::vector<TCodeItem*> methods;
    cls.ForEachChild([&](TCodeItem* child) {
        if (child->Kind() == ckMethod)
            methods.push_back(child);
        else if (auto* prop = dynamic_cast<TPropertyItem*>(child))
            props.push_back(prop);
    });
    if (props.empty() || methods.empty()) return;
    // Each property looks up at most two names, its reader and its writer.
    TMethodsByName byName(std::move(methods), 2 * props.size());
    // Later properties win, and a property's writer over its reader, as in the code's order.
    for (TPropertyItem* prop : props) {
        for (const bool writer : {false, true}) {
            const std::string_view accessor = writer ? prop->WriteSpec() : prop->ReadSpec();
            if (accessor.empty()) continue;
            byName.ForEachNamed(accessor, [&](TCodeItem* m) {
                m->SetPropRef(TPropertyLink{prop, rwMethod, writer});
            });
        }
    }
}

int CompareAccessMethods(const TCodeItem& a, const TCodeItem& b) {
    const TCodeItem* pa = LinkedProperty(a);
    const TCodeItem* pb = LinkedProperty(b);
    // When either method has no linked property, both are ordered by name text, with the result
    // reduced to -1, 0 or 1.
    if (!pa || !pb) return Sign(CompareText(a.Name(), b.Name()));
    if (pa == pb) {
        auto isGetter = [](const TCodeItem& m) {
            auto* proc = dynamic_cast<const TProcItem*>(&m);
            return proc && proc->MethodKind() == mkFunction;
        };
        // For the same property the getter comes first. If a is a function and b is not, this
        // gives 0 - 1 = -1.
        return int(isGetter(b)) - int(isGetter(a));
    }
    return Sign(pa->CompareNames(*pb));
}

int TMemberComparator::Compare(const TCodeItem& a, const TCodeItem& b) const {
    const int visDiff = int(a.Visibility()) - int(b.Visibility());
    const int weightA = SortKindWeight(a, options_);
    const int weightB = SortKindWeight(b, options_);
    const int kindDiff = weightA - weightB;
    // For class members, whenever either side is in the unlabelled section, visibility decides
    // first and then kind weight, whatever the mode. This keeps that section apart from the
    // labelled ones.
    if (classMembers_ && (a.Visibility() == scDefault || b.Visibility() == scDefault)) {
        if (visDiff != 0) return visDiff;
        if (kindDiff != 0) return kindDiff;
    }
    const int nameCmp = a.CompareNames(b);
    // Equal names compare equal in every mode (except the case above), so overloads keep their
    // code order under the stable sort.
    if (nameCmp == 0) return 0;
    int result = 0;
    switch (mode_) {
    case moName: result = nameCmp; break;
    case moVisibility: result = visDiff; break;
    case moKind: result = kindDiff; break;
    case moVisibilityKind: result = visDiff != 0 ? visDiff : kindDiff; break;
    case moKindVisibility: result = kindDiff != 0 ? kindDiff : visDiff; break;
    // moCode gives no key of its own here, so members fall back to name order.
    case moCode: break;
    }
    // Ties between two access methods are broken by their properties before their own names, which
    // keeps each property's getter and setter together.
    if (result == 0 && weightA == kAccessMethodWeight && weightB == kAccessMethodWeight)
        result = CompareAccessMethods(a, b);
    return result != 0 ? result : nameCmp;
}

void SortMembers(std::vector<TCodeItem*>& items, TMemberOrder mode, TDetailsSortOptions options,
                 bool classMembers) {
    std::stable_sort(items.begin(), items.end(), TMemberComparator(mode, options, classMembers));
}

} // namespace wf
