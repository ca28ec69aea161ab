/*
 * Implements the Pascal navigator and the uses-clause mover on the module model. The navigator
 * reads routine items to jump between a declaration and its implementation, and the mover runs the
 * editor's unit move inside an edit command.
 */
#include "editing/pascal/pascal_editor_tools.h"

#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"

namespace wf {

int TPascalNavigator::PartnerLine(int line) const {
    TModuleItem* module = PascalEditor().Module();
    if (!module) return -1;
    // The innermost routine whose lines hold the line: the one that starts last.
    TCodeItemList routines;
    module->CollectItems(routines, kRoutineKinds);
    TProcItem* found = nullptr;
    for (TCodeItem* item : routines)
        if (item->LineNr() >= 0 && item->FirstLine() <= line && line <= item->EndLine() &&
            (!found || item->LineNr() > found->LineNr()))
            found = static_cast<TProcItem*>(item);
    if (!found) return -1;
    // ImplItem wins when set, else DeclItem. A partner with no line answers -1.
    TProcItem* partner = found->ImplItem() ? found->ImplItem() : found->DeclItem();
    return partner && partner->LineNr() >= 0 ? partner->LineNr() : -1;
}

void TUsesClauseMover::Move(const std::string& unit, TModuleSectionKind to) {
    // The command lives until Move returns, so the move is one edit.
    TEditCommand command(PascalEditor());
    PascalEditor().MoveUnit(unit, to);
}

} // namespace wf
