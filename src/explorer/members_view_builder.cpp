/*
 * Builds the member-list rows of one selected container into a display cache. Build takes exactly
 * one path: message rows for a messages node, a module-wide search, nothing for other reference
 * nodes, the plain child order for either rearrange mode, or the filtered normal list. The normal
 * list is then sorted and post-processed. The Pascal builder supplies the kind filter and a
 * post-processing step that does three things: it moves event dispatch methods under their events,
 * inserts local routines after their routine, and appends module sections, uses clauses or variant
 * parts at the end. Most rows go through AddRow, which sets both images and the indentation.
 */
#include "explorer/members_view_builder.h"

#include "editing/pascal/sorting/sort_order.h"
#include "engine/model/member_items.h"
#include "engine/model/messages_item.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"
#include "engine/model/source_language.h"
#include "engine/model/type_items.h"
#include "explorer/class_tree_builder.h"
#include "explorer/explorer_images.h"
#include "explorer/reference_items.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace wf {

namespace {

constexpr TCodeItemKinds kMemberKinds = Kinds(ckField, ckMethod, ckProperty, ckEvent, ckResClause);

// An implementation of a routine declared elsewhere: the declaration stands for both.
bool IsImplementationOfDeclared(const TCodeItem& item) {
    // Only a ckProcedure whose declaration item is a different item is skipped. A routine that is
    // its own declaration, or that has no declaration item, is still listed.
    if (item.Kind() != ckProcedure) return false;
    const TProcItem* decl = static_cast<const TProcItem&>(item).DeclItem();
    return decl && decl != &item;
}

bool IsAccessor(const TCodeItem& item) {
    // NormalList links the access methods of class-like containers before it asks this.
    return (item.Kind() == ckMethod || item.Kind() == ckField) && IsAccessMethod(item);
}

} // namespace

bool IsLocalProcedure(const TCodeItem& item) {
    const TCodeItem* owner = item.Owner();
    // Methods never count as local; only a ckProcedure whose owner is a routine does.
    return item.Kind() == ckProcedure && owner && InKinds(kRoutineKinds, owner->Kind());
}

void CollectLocalProcedures(const TCodeItem& routine, std::vector<TCodeItem*>& out) {
    // Children are read from the implementation item when the routine has one, else from the item
    // itself. The recursion is depth first, so a routine with locals B (which holds C) and D
    // yields B, C, D.
    const TCodeItem* body = &routine;
    if (InKinds(kRoutineKinds, routine.Kind()))
        if (const TProcItem* impl = static_cast<const TProcItem&>(routine).ImplItem()) body = impl;
    body->ForEachChild([&](TCodeItem* c) {
        if (c->Kind() != ckProcedure) return;
        out.push_back(c);
        CollectLocalProcedures(*c, out);
    });
}

int RowImage(const TCodeItem& item) {
    switch (item.Kind()) {
    case ckField:
        switch (static_cast<const TFieldItem&>(item).FieldKind()) {
        case fkConst:
        case fkResourceString: return images::kConstant;
        case fkStatic: return images::kClassVar;
        default: return images::kField;
        }
    case ckMethod: {
        auto kind = static_cast<const TProcItem&>(item).MethodKind();
        if (kind == mkConstructor) return images::kConstructor;
        if (kind == mkDestructor) return images::kDestructor;
        return images::kMethod;
    }
    case ckProcedure: return images::kProcedure;
    case ckProperty: return images::kProperty;
    case ckEvent: return images::kEvent;
    case ckResClause: return images::kResClause;
    case ckDelegate:
    case ckFunctionPointer:
    case ckMethodReference: return images::kDelegate;
    case ckEnum: return images::kEnum;
    case ckUnhandledType: return images::kOtherType;
    case ckModuleSection:
    case ckUses:
    case ckVariantSection: return images::kSection;
    case ckNameSpace: return images::kNameSpace;
    case ckModule: return images::kModule;
    default:
        // Types not listed above take an image offset by their class kind; any other kind gets -1.
        if (InKinds(kTypeKinds, item.Kind()))
            return images::kTypeBase + static_cast<const TClassItem&>(item).ClassKind();
        return -1;
    }
}

int RowStateImage(const TCodeItem& item) {
    return images::kVisibilityStateBase + item.Visibility();
}

void TMembersViewBuilder::AddRow(TCodeItem* item, bool indented) {
    // The item is kept in the record, and both images follow from its kind and its visibility.
    TDisplayRecord& r = cache_.Add(item);
    r.ImageIndex = RowImage(*item);
    r.VisibilityImageIndex = RowStateImage(*item);
    r.Indented = indented;
}

void TMembersViewBuilder::Build() {
    cache_.Clear();
    // The cache is cleared first, so a null container leaves an empty list.
    if (!container_) return;
    if (container_->Kind() == ckError) {
        MessageRows();
        return;
    }
    if (ReferenceKindOf(container_) == rkModuleSearch) {
        ModuleSearch();
        return;
    }
    // This generic return must come after the messages and module-search checks, because a
    // module-search node is also a reference node.
    if (container_->Kind() == ckCustom) return; // ancestors, interfaces, regions list nothing
    // At least 256 records, or twice the child count, are reserved, since post-processing can add
    // local-routine and tail rows after the children.
    cache_.Records().reserve(std::max<size_t>(256, size_t(container_->ChildCount()) * 2));
    switch (settings_.Rearrange) {
    // Both rearrange modes return without sorting or post-processing, so their rows stay in the
    // order they were collected.
    case rmRearrange: RearrangeRows(); return;
    case rmRearrangeImpl: RearrangeImplRows(); return;
    default: break;
    }
    // Only the normal list is sorted. PostProcess runs after the sort so that dispatchers and
    // local routines land next to their owner rows, and tail rows land at the end.
    NormalList();
    cache_.Sort(settings_.Options.DetailsSortMode(), settings_.Options.MemberSortOptions(), false,
                false);
    PostProcess();
}

void TMembersViewBuilder::MessageRows() {
    const auto& messages = static_cast<const TMessagesItem&>(*container_);
    for (const TMessageDetails& m : messages.MessageList()) {
        TDisplayRecord& r = cache_.Records().emplace_back();
        // Message severity picks one image index, which is used for both image columns.
        const int image = m.Severity == msWarning ? 4 : m.Severity == msHint ? 5 : 3;
        r.ImageIndex = image;
        r.VisibilityImageIndex = image;
        r.DisplayText = m.Text;
        r.Name = m.Text;
        r.Line = m.Line;
    }
}

void TMembersViewBuilder::NormalList() {
    // Access methods are linked only for class, record, object and interface containers, before
    // the accessor test below relies on IsAccessor.
    if (container_->Kind() == ckClass || container_->Kind() == ckRecord ||
        container_->Kind() == ckObject || container_->Kind() == ckInterface)
        LinkAccessMethods(static_cast<TClassItem&>(*container_));
    const TCodeItemKinds kinds = KindFilter();
    const TVisibilities visibilities = VisibilityFilter();
    const auto& state = settings_.State;
    const bool showAccessors = !state.HideAccessors();
    container_->ForEachChild([&](TCodeItem* c) {
        if (!settings_.SearchText.empty() &&
            !settings_.Search.Matches(c->Name(), settings_.SearchText))
            return;
        const bool accessor = IsAccessor(*c);
        // With ExclusiveAccessFilter on and accessors shown, an accessor passes even when its
        // field or method switch is off. The visibility, local and region tests still apply to it.
        const bool bypass = settings_.Options.ExclusiveAccessFilter() && accessor && showAccessors;
        if (!InKinds(kinds, c->Kind()) && !bypass) return;
        if (!(visibilities & VisibilityBit(c->Visibility()))) return;
        // Local routines and implementations of declared routines never appear here; local
        // routines come back through InsertLocalProcedures.
        if (IsLocalProcedure(*c) || IsImplementationOfDeclared(*c)) return;
        // With HideRegions on, an item is dropped when its region has a parent.
        if (state.HideRegions() && c->Region() && c->Region()->Parent()) return;
        if (accessor && !showAccessors) return;
        AddRow(c);
    });
}

void TMembersViewBuilder::ModuleSearch() {
    // The module given in the settings is preferred over the container's own module.
    TModuleItem* module = settings_.Module ? settings_.Module : container_->Module();
    if (!module) return;
    TCodeItemKinds kinds = settings_.State.MemberFilter().Bits();
    // In a module search, the method switch also brings in free procedures.
    if (InKinds(kinds, ckMethod)) kinds |= KindBit(ckProcedure);
    if (settings_.State.ShowTypes()) kinds |= kNonContainerTypes;
    if (settings_.State.ShowUnhandledTypes()) kinds |= kUnhandledTypes;
    const TVisibilities visibilities = VisibilityFilter();
    std::vector<TCodeItem*> containers{module};
    for (TTypeItem* t : module->Types())
        if (InKinds(kTypeKinds, t->Kind())) containers.push_back(t);
    for (TCodeItem* container : containers) {
        std::vector<TCodeItem*> children;
        container->ForEachChild([&](TCodeItem* c) {
            if (InKinds(kinds, c->Kind())) children.push_back(c);
        });
        // Children are sorted by name; the stable sort keeps equal names in code order.
        std::stable_sort(children.begin(), children.end(),
                         [](TCodeItem* a, TCodeItem* b) { return a->CompareNames(*b) < 0; });
        bool hasRow = false;
        // A container gets a row when ShowContainers is on and its own name matches, or else just
        // before its first matching child. A container with neither gets no row, and its children
        // are indented under it.
        if (settings_.State.ShowContainers() &&
            settings_.Search.Matches(container->Name(), settings_.SearchText)) {
            AddRow(container);
            hasRow = true;
        }
        for (TCodeItem* c : children) {
            if (!(visibilities & VisibilityBit(c->Visibility()))) continue;
            if (IsLocalProcedure(*c) || IsImplementationOfDeclared(*c)) continue;
            if (!settings_.Search.Matches(c->Name(), settings_.SearchText)) continue;
            if (!hasRow) {
                AddRow(container);
                hasRow = true;
            }
            AddRow(c, true);
            if (c->Kind() == ckProcedure) cache_.Records().back().ImageIndex = images::kProcedure;
        }
    }
}

void TMembersViewBuilder::RearrangeRows() {
    // Items of these kinds are left out when rearranging. This mode ignores the search text and
    // the kind and visibility filters.
    constexpr TCodeItemKinds kNotMovable =
        Kinds(ckNone, ckError, ckCustom, ckModule, ckModuleSection, ckMethodReference, ckVlmTag,
              ckVar, ckCodeSection, ckVisibility, ckVariantSection);
    container_->ForEachChild([&](TCodeItem* c) {
        if (IsLocalProcedure(*c) || InKinds(kNotMovable, c->Kind())) return;
        AddRow(c);
    });
}

void TMembersViewBuilder::RearrangeImplRows() {
    std::vector<std::pair<int32_t, TCodeItem*>> order;
    container_->ForEachChild([&](TCodeItem* c) {
        // Collected here are declared, non-local free procedures that are either not public or
        // have an implementation, plus methods that have an implementation.
        const bool procedure =
            c->Kind() == ckProcedure && !IsLocalProcedure(*c) && !IsImplementationOfDeclared(*c);
        const auto* proc = InKinds(kRoutineKinds, c->Kind()) ? static_cast<TProcItem*>(c) : nullptr;
        const bool hasImpl = proc && proc->ImplItem();
        if ((procedure && (!c->IsPublic() || hasImpl)) || (c->Kind() == ckMethod && hasImpl))
            order.emplace_back(hasImpl ? proc->ImplItem()->LineNr() : c->LineNr(), c);
    });
    std::stable_sort(order.begin(), order.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [line, item] : order) AddRow(item);
}

TCodeItemKinds TPascalMembersViewBuilder::KindFilter() const {
    const auto& state = settings_.State;
    // Only the five member kinds that the switches control are taken from the saved filter.
    TCodeItemKinds kinds = state.MemberFilter().Bits() & kMemberKinds;
    // Module-level variables and constants are fields; they follow the field switch, since the
    // module is the only place they are listed.
    if (container_ && container_->Kind() == ckModule)
        kinds = kModuleProcedures | (kinds & KindBit(ckField));
    // The type and container switches add on top in every container; the module kind itself is
    // never listed as a row.
    if (state.ShowTypes()) kinds |= kNonContainerTypes;
    if (state.ShowUnhandledTypes()) kinds |= kUnhandledTypes;
    if (state.ShowContainers()) kinds |= kContainerKinds & ~KindBit(ckModule);
    return kinds;
}

void TPascalMembersViewBuilder::PostProcess() {
    const TCodeItemKinds kinds = KindFilter();
    // Grouping needs a sort mode other than code order, the group option, and both events and
    // methods to pass the kind filter.
    if (settings_.Options.DetailsSortMode() != moCode &&
        settings_.Options.MemberSortOptions().Contains(dsoGroupDispatchMethods) &&
        InKinds(kinds, ckEvent) && InKinds(kinds, ckMethod))
        GroupDispatchMethods();
    // Local routines are inserted only when methods or procedures are listed, because they are
    // placed after those rows.
    if (settings_.State.ShowLocalProcs() &&
        (InKinds(kinds, ckMethod) || InKinds(kinds, ckProcedure)))
        InsertLocalProcedures();
    TCodeItemKinds tail = 0;
    // Tail rows are appended in code order after all sorted rows, without the search, kind or
    // visibility tests.
    if (container_->Kind() == ckModule)
        tail = Kinds(ckModuleSection, ckUses);
    else if (container_->Kind() == ckRecord)
        tail = KindBit(ckVariantSection);
    if (tail)
        container_->ForEachChild([&](TCodeItem* c) {
            if (InKinds(tail, c->Kind())) AddRow(c);
        });
}

void TPascalMembersViewBuilder::GroupDispatchMethods() {
    auto& rows = cache_.Records();
    std::unordered_set<const TCodeItem*> listed;
    for (const TDisplayRecord& r : rows) listed.insert(r.Item);
    const std::string& prefix = settings_.EventDispatchPrefix;
    // Prefixes are tried in this order: the configured prefix, then no prefix if the configured
    // one is non-empty, then "Do" unless it was already configured. With "Fire", the event OnClick
    // tries FireClick, Click, DoClick; with an empty prefix it tries Click, then DoClick.
    std::vector<std::string> prefixes{prefix};
    if (!prefix.empty()) prefixes.push_back("");
    if (prefix != "Do") prefixes.push_back("Do");
    std::vector<TCodeItem*> all;
    size_t events = 0;
    container_->ForEachChild([&](TCodeItem* m) {
        if (m->Kind() == ckMethod) all.push_back(m);
        events += m->Kind() == ckEvent;
    });
    TMethodsByName methods(std::move(all), events * prefixes.size(),
                           container_->Language().CaseSensitive());
    // Each listed event takes the first method named like it with a prefix; a method that two
    // events name follows the later one.
    std::unordered_map<const TCodeItem*, const TCodeItem*> eventOf; // dispatcher -> event
    container_->ForEachChild([&](TCodeItem* c) {
        if (c->Kind() != ckEvent) return;
        // Overriding events are not grouped, and neither are events the filters removed.
        if (static_cast<TPropertyItem*>(c)->HasDirective(prOverride)) return;
        if (!listed.count(c)) return;
        std::string name = c->Name();
        // The "On" prefix is stripped only as written, with that exact case.
        if (name.rfind("On", 0) == 0) name.erase(0, 2);
        for (const std::string& p : prefixes) {
            TCodeItem* candidate = methods.First(p + name);
            if (!candidate) continue;
            auto kind = static_cast<TProcItem*>(candidate)->MethodKind();
            // A candidate of any other method kind lets the next prefix be tried. A plain routine
            // ends the search, and it is grouped only when it is itself a listed row.
            if (kind == mkProcedure || kind == mkFunction || kind == mkMethod) {
                if (listed.count(candidate)) eventOf[candidate] = c;
                break;
            }
        }
    });
    if (eventOf.empty()) return;
    // One pass: each dispatcher leaves its place and comes right after its event's row.
    std::unordered_map<const TCodeItem*, size_t> dispatcherRow; // event -> row of its dispatcher
    // moves marks the first row of each dispatcher, and dispatcherRow maps the event to that row.
    std::vector<bool> moves(rows.size(), false);
    for (size_t i = 0; i < rows.size(); ++i)
        if (auto it = eventOf.find(rows[i].Item); it != eventOf.end()) {
            if (dispatcherRow.count(it->second)) continue; // a second row of the same method
            dispatcherRow[it->second] = i;
            moves[i] = true;
        }
    std::vector<TDisplayRecord> out;
    out.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        // For example, the rows DoClick, Other, OnClick become Other, OnClick, DoClick, with
        // DoClick indented.
        if (moves[i]) continue;
        const TCodeItem* item = rows[i].Item;
        out.push_back(std::move(rows[i]));
        if (auto it = dispatcherRow.find(item); it != dispatcherRow.end()) {
            TDisplayRecord& moved = rows[it->second];
            moved.Indented = true;
            out.push_back(std::move(moved));
            dispatcherRow.erase(it); // behind the event's first row only
        }
    }
    // The moved-from records left in the old vector are discarded here.
    rows = std::move(out);
}

void TPascalMembersViewBuilder::InsertLocalProcedures() {
    // The rows are copied once with each routine's local routines after it: inserting them in
    // place would move every later row for every routine that has some.
    auto& rows = cache_.Records();
    std::vector<TDisplayRecord> out;
    out.reserve(rows.size());
    std::vector<TCodeItem*> locals;
    for (TDisplayRecord& row : rows) {
        TCodeItem* item = row.Item;
        out.push_back(std::move(row));
        // Only method and procedure rows can own local routines.
        if (!item || (item->Kind() != ckMethod && item->Kind() != ckProcedure)) continue;
        locals.clear();
        CollectLocalProcedures(*item, locals);
        for (TCodeItem* local : locals) {
            // Each local row is made through a throwaway cache's Add and moved out, since the rows
            // are being rebuilt outside cache_. Local rows skip the search, kind and visibility
            // tests.
            TDisplayCache one;
            TDisplayRecord& r = one.Add(local);
            r.ImageIndex = RowImage(*local);
            r.VisibilityImageIndex = RowStateImage(*local);
            r.Indented = true;
            out.push_back(std::move(r));
        }
    }
    rows = std::move(out);
}

} // namespace wf
