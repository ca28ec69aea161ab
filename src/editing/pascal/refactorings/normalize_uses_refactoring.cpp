/*
 * Formats uses clauses: the one holding the request line or, when that line is in none, every
 * clause through TPascalEditorService. Check only asks whether the module has any uses clause with
 * a line, so the command is available anywhere in such a unit. The layout is one unit per line or
 * wrapped. The singleLine argument chooses it, and otherwise the sorting options do.
 */
#include "editing/pascal/refactorings/normalize_uses_refactoring.h"

#include "editing/pascal/generation/source_generation_messages.h"
#include "editing/pascal/pascal_editor_service.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/refactorings/cursor_targets.h"
#include "editing/pascal/sorting/sorting_options.h"
#include "engine/model/module_item.h"

namespace wf {

std::string TNormalizeUsesRefactoring::Name() const {
    return "QorNormalizeUsesAction";
}
std::string TNormalizeUsesRefactoring::ShortName() const {
    return "normalize-uses";
}
TRefactoringKind TNormalizeUsesRefactoring::Kind() const {
    return TRefactoringKind::Source;
}
std::vector<TRefactoringArgument> TNormalizeUsesRefactoring::Arguments() const {
    // The one Boolean argument Apply reads. An empty value leaves the layout to the sorting
    // options.
    return {{"singleLine", TArgumentType::Boolean, "One unit per line", "", false}};
}
std::string TNormalizeUsesRefactoring::Caption() const {
    return "Normalize Uses";
}
std::string TNormalizeUsesRefactoring::Title(const TModuleItem& module,
                                             const TRefactoringRequest& request) const {
    // The title is singular when the request line is inside a clause, matching Apply's choice to
    // format only that clause.
    return UsesClauseAtLine(module, request.At.Line) ? "Normalize uses clause"
                                                     : "Normalize uses clauses";
}

TRefactoringCheck TNormalizeUsesRefactoring::Check(const TModuleItem& module,
                                                   const TRefactoringRequest&) const {
    bool found = false;
    // Only the module's direct children are visited, and the cursor is not consulted. Any placed
    // uses clause among them allows the command.
    module.ForEachChild([&](const TCodeItem* c) {
        if (c->Kind() == ckUses && c->LineNr() >= 0) found = true;
    });
    return found ? TRefactoringCheck::Allow()
                 : TRefactoringCheck::Refuse(genmsg::kNoUsesClauseAtCursor);
}

std::string TNormalizeUsesRefactoring::Apply(TPascalModuleEditor& editor,
                                             const TRefactoringRequest& request) const {
    // Asked for explicitly, either layout wins over the option: the alternate command lays
    // out the clauses the other way.
    const std::string asked = request.Argument("singleLine");
    // Any non-empty value other than "true", such as "false" or "yes", selects the wrapped layout.
    const bool singleLine =
        asked.empty() ? editor.SortingOptions().ForceSingleLineUses() : asked == "true";
    // Uses the same lookup as Title to decide between formatting one clause and formatting all of
    // them.
    if (TUsesClause* clause = UsesClauseAtLine(*editor.Module(), request.At.Line))
        editor.FormatUsesClause(*clause, singleLine);
    else
        TPascalEditorService(editor).FormatUsesClauses(singleLine);
    return {};
}

} // namespace wf
