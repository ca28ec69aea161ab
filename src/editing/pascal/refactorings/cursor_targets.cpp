#include "editing/pascal/refactorings/cursor_targets.h"

#include "editing/pascal/sorting/sorting_hints.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"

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
    TCodeItem* found = nullptr;
    for (TCodeItem* type : TSortingHintsExtractor::ClassLikeTypes(module))
        if (Holds(*type, line)) found = Inner(found, type);
    return found;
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
        found = Inner(found, routine);
    }
    return found;
}

TModuleSectionKind SectionAtLine(const TModuleItem& module, int line) {
    if (module.ImplLineNr() >= 0 && line > module.ImplLineNr()) return msImplementation;
    return msInterface;
}

} // namespace wf
