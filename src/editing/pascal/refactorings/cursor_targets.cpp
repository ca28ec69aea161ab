/*
 * Maps a line, or a line and column, to the model item a Pascal refactoring acts on, keeping the
 * innermost item whose line span holds the place. The line-based lookups scan collected items and
 * compare LineNr and EndLine through Holds. The place-based lookups start at ItemAt and climb the
 * Owner chain. Nothing is modified; const is cast away only to call ItemAt.
 */
#include "editing/pascal/refactorings/cursor_targets.h"

#include "editing/pascal/sorting/pascal_class_sorting.h"
#include "editing/pascal/sorting/sorting_hints.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace wf {

namespace {

bool Holds(const TCodeItem& item, int line) {
    return item.LineNr() >= 0 && item.LineNr() <= line && line <= item.EndLine();
}

// Of two items that both hold a line, the inner one starts later.
template <class T> T* Inner(T* found, T* candidate) {
    return !found || candidate->LineNr() >= found->LineNr() ? candidate : found;
}

} // namespace

TCodeItem* ClassAtLine(const TModuleItem& module, int line) {
    const std::vector<TCodeItem*> types = TSortingHintsExtractor::ClassLikeTypes(module);
    TCodeItem* found = nullptr;
    for (TCodeItem* type : types)
        if (Holds(*type, line)) found = Inner(found, type);
    // A type's own lines take precedence, so the method lookup below runs only when the line lies
    // outside every class-like type.
    if (found) return found;
    TCodeItemList methods;
    module.CollectItems(methods, Kinds(ckMethodImpl));
    TProcItem* method = nullptr;
    for (TCodeItem* item : methods)
        if (auto* m = dynamic_cast<TProcItem*>(item); m && Holds(*m, line))
            method = Inner(method, m);
    // A method implementation lies outside its class, so the class is reached through the owner of
    // its declaration. An implementation without a declaration yields null.
    TCodeItem* owner = method && method->DeclItem() ? method->DeclItem()->Owner() : nullptr;
    // The owner counts only if it is one of the class-like types; any other owner gives null.
    return owner && std::find(types.begin(), types.end(), owner) != types.end() ? owner : nullptr;
}

TProcItem* RoutineAtLine(const TModuleItem& module, int line) {
    TCodeItemList routines;
    module.CollectItems(routines, Kinds(ckProcedure, ckMethodImpl));
    TProcItem* found = nullptr;
    for (TCodeItem* item : routines) {
        auto* routine = dynamic_cast<TProcItem*>(item);
        // A declaration has no body: its begin line is its own line.
        if (!routine || routine->BeginLine() <= routine->LineNr() || !Holds(*routine, line))
            continue;
        // For nested routines that both hold the line, the inner one wins because it starts later.
        found = Inner(found, routine);
    }
    return found;
}

TUsesClause* UsesClauseAtLine(const TModuleItem& module, int line) {
    TUsesClause* found = nullptr;
    // Recursion descends only into module sections. If several clauses held the line, the last one
    // visited would be returned.
    std::function<void(TCodeItem*)> visit = [&](TCodeItem* c) {
        if (c->Kind() == ckUses && Holds(*c, line)) found = static_cast<TUsesClause*>(c);
        if (c->Kind() == ckModuleSection) c->ForEachChild(visit);
    };
    module.ForEachChild(visit);
    return found;
}

TCodeItem* EntityAt(const TModuleItem& module, int line, int column) {
    // ItemAt only reads, but is not declared const.
    auto& searched = const_cast<TModuleItem&>(module);
    // Climbs from the innermost item at the place to its owners, so a caret inside a statement
    // yields the enclosing routine or type.
    for (TCodeItem* item = searched.ItemAt(line, column); item; item = item->Owner()) {
        // Reaching the module means the place lies in no entity; the unit itself is never
        // returned.
        if (item->Kind() == ckModule) return nullptr;
        // The first eligible owner decides. If it has no line, null is returned and no further
        // owner is tried.
        if (InKinds(kTypeKinds | kRoutineKinds, item->Kind()) || item->Kind() == ckField ||
            item->Kind() == ckProperty || item->Kind() == ckEvent)
            return item->LineNr() >= 0 ? item : nullptr;
    }
    return nullptr;
}

TProcItem* RoutineAt(const TModuleItem& module, int line, int column) {
    auto& searched = const_cast<TModuleItem&>(module);
    // Unlike EntityAt, this does not stop at the module. The first TProcItem on the chain,
    // declaration or implementation, is returned.
    for (TCodeItem* item = searched.ItemAt(line, column); item; item = item->Owner())
        if (auto* routine = dynamic_cast<TProcItem*>(item)) return routine;
    return nullptr;
}

bool ImplementationsOutOfOrder(const TCodeItem& cls) {
    const std::vector<TCodeItem*> impls = ClassImplementations(cls);
    // The comparison is strict, so implementations whose declarations share a line count as in
    // order. The order tested is the one ClassImplementations returns.
    return !std::is_sorted(impls.begin(), impls.end(), [](TCodeItem* a, TCodeItem* b) {
        return static_cast<TProcItem*>(a)->DeclItem()->LineNr() <
               static_cast<TProcItem*>(b)->DeclItem()->LineNr();
    });
}

TModuleSectionKind SectionAtLine(const TModuleItem& module, int line) {
    // Only lines after the implementation keyword's line count as implementation. The keyword's
    // own line, and every line of a module without that keyword, count as interface.
    if (module.ImplLineNr() >= 0 && line > module.ImplLineNr()) return msImplementation;
    return msInterface;
}

} // namespace wf
