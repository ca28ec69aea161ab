/*
 * Implements the add-local-var refactoring. It names the refactoring and its two arguments, and
 * Check refuses unless the request's line lies in a well-formatted routine, the trimmed name is a
 * valid Pascal identifier and the trimmed type is not blank. Apply looks the routine up again on
 * the editor's module and hands the trimmed name and type to the editor's AddLocalVar. That puts
 * the declaration into the routine's var section.
 */
#include "editing/pascal/refactorings/add_local_var_refactoring.h"

#include "common/exceptions.h"
#include "common/format.h"
#include "common/text.h"
#include "editing/pascal/generation/source_generation_messages.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/refactorings/cursor_targets.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"
#include "engine/model/source_language.h"

namespace wf {

std::string TAddLocalVarRefactoring::Name() const {
    return "QorAddLocalVarAction";
}
std::string TAddLocalVarRefactoring::ShortName() const {
    return "add-local-var";
}
std::vector<TRefactoringArgument> TAddLocalVarRefactoring::Arguments() const {
    // Both entries carry true, matching the header's "both required" and the blank checks in
    // Check.
    return {{"name", TArgumentType::Identifier, "Name", "", true},
            {"type", TArgumentType::Text, "Type", "", true}};
}
std::string TAddLocalVarRefactoring::Caption() const {
    return "Add Local Var";
}

TRefactoringCheck TAddLocalVarRefactoring::Check(const TModuleItem& module,
                                                 const TRefactoringRequest& request) const {
    // The same lookup as Apply, so a request that passes Check finds the same routine there for an
    // unchanged module.
    TProcItem* routine = RoutineAtLine(module, request.At.Line);
    if (!routine) return TRefactoringCheck::Refuse(genmsg::kNoMethodAtCursor);
    if (routine->BadFormat()) return TRefactoringCheck::Refuse(genmsg::kBadFormattedMethod);
    // Trimmed first, so a name of only blanks is refused as empty, and " Count " is checked as
    // "Count".
    const std::string name = Trim(request.Argument("name"));
    if (name.empty()) return TRefactoringCheck::Refuse("Name the variable to add");
    if (!PascalLanguage().IsValidIdent(name))
        return TRefactoringCheck::Refuse(Format("%s is not a valid identifier", name));
    // Only blankness of the type is checked; its text goes to the editor as written, trimmed.
    if (Trim(request.Argument("type")).empty())
        return TRefactoringCheck::Refuse(Format("Give the type of %s", name));
    return TRefactoringCheck::Allow();
}

std::string TAddLocalVarRefactoring::Apply(TPascalModuleEditor& editor,
                                           const TRefactoringRequest& request) const {
    TProcItem* routine = RoutineAtLine(*editor.Module(), request.At.Line);
    // Apply does not lean on Check. With no routine at the line it throws the message Check
    // refuses with.
    if (!routine) throw EVlmToolsException(genmsg::kNoMethodAtCursor);
    editor.AddLocalVar(*routine, Trim(request.Argument("name")), Trim(request.Argument("type")));
    return {};
}

} // namespace wf
