/*
 * Commands for the uses clauses of a unit. Each one opens a TEditCommand on the editor for the
 * length of the call and then hands the work to TPascalModuleEditor.
 */
#include "editing/pascal/pascal_editor_service.h"

#include "common/exceptions.h"
#include "editing/pascal/generation/source_generation_messages.h"
#include "editing/pascal/pascal_module_editor.h"
#include "engine/model/module_item.h"

namespace wf {

std::vector<std::string> TPascalEditorService::AddUnitsToUses(const std::vector<std::string>& units,
                                                              TModuleSectionKind section) {
    TEditCommand command(editor_);
    return editor_.AddUnitsToUses(units, section);
}

void TPascalEditorService::FormatUsesClauses(bool singleLine) {
    TEditCommand command(editor_);
    // Both clauses are looked up before any formatting starts; an error is thrown only when
    // neither is found.
    TUsesClause* impl = editor_.FindUsesClause(msImplementation);
    TUsesClause* intf = editor_.FindUsesClause(msInterface);
    if (!impl && !intf) throw EVlmToolsException(genmsg::kNoUsesClauseAtCursor);
    if (impl) editor_.FormatUsesClause(*impl, singleLine);
    // The comparison keeps a clause that is found as both from being formatted twice.
    if (intf && intf != impl) editor_.FormatUsesClause(*intf, singleLine);
}

void TPascalEditorService::MoveUnit(const std::string& unit, TModuleSectionKind to) {
    TEditCommand command(editor_);
    editor_.MoveUnit(unit, to);
}

} // namespace wf
