/*
 * Implements the add-procedure refactoring. Its arguments become a routine template, and Check
 * refuses names that are blank, invalid or already used by a routine in the target scope. The
 * editor then adds the routine to the module or, when "local" is "true", inside the routine at the
 * cursor. Check and Apply find the target through the same Parent and Local helpers, so both see
 * the same scope for an unchanged module.
 */
#include "editing/pascal/refactorings/add_procedure_refactoring.h"

#include "common/format.h"
#include "common/text.h"
#include "editing/pascal/generation/source_generation_messages.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/refactorings/cursor_targets.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"
#include "engine/model/source_language.h"

#include <memory>

namespace wf {

namespace {

// The routine as the request describes it; the editor copies it into place.
std::unique_ptr<TProcData> Template(const TRefactoringRequest& request) {
    auto routine = std::make_unique<TProcData>();
    routine->SetLanguage(&PascalLanguage());
    routine->SetName(Trim(request.Argument("name")));
    const std::string result = Trim(request.Argument("result"));
    // The result argument chooses the kind. With name " Sum " and result "Integer" the template is
    // function Sum with data name "Integer". An empty or blank result makes a procedure.
    routine->SetMethodKind(result.empty() ? mkProcedure : mkFunction);
    routine->SetParameters(Trim(request.Argument("parameters")));
    routine->SetDataName(result);
    // Only the exact text "true" makes it public. "True" or "1" leave it private.
    routine->SetVisibility(request.Argument("public") == "true" ? scPublic : scPrivate);
    return routine;
}

// The routines that already answer to the name where the new one would go.
bool NameTaken(const TModuleItem& module, const TCodeItem* parent, const std::string& name) {
    bool taken = false;
    const TCodeItem& scope = parent ? *parent : module;
    // Only direct children of the scope are looked at, and only those of kind ckProcedure. A
    // routine nested deeper, or an item of another kind, does not block the name.
    scope.ForEachChild([&](const TCodeItem* c) {
        // SameText makes the clash case-insensitive, so "DOIT" is refused when "DoIt" exists.
        if (c->Kind() == ckProcedure && SameText(c->Name(), name)) taken = true;
    });
    return taken;
}

bool Local(const TRefactoringRequest& request) {
    // Any value but exactly "true" means a module routine.
    return request.Argument("local") == "true";
}

// The routine the new one goes into: null for the module.
TProcItem* Parent(const TModuleItem& module, const TRefactoringRequest& request) {
    // For a local request this is null when no routine holds the line, the same as for a module
    // routine. Check therefore tests Local separately.
    return Local(request) ? RoutineAtLine(module, request.At.Line) : nullptr;
}

} // namespace

std::string TAddProcedureRefactoring::Name() const {
    return "QorAddProcedureAction";
}
std::string TAddProcedureRefactoring::ShortName() const {
    return "add-procedure";
}
std::vector<TRefactoringArgument> TAddProcedureRefactoring::Arguments() const {
    return {
        {"name", TArgumentType::Identifier, "Name", "", true},
        {"parameters", TArgumentType::Text, "Parameters", "", false},
        {"result", TArgumentType::Text, "Result type", "", false},
        {"public", TArgumentType::Boolean, "Public", "false", false},
        {"local", TArgumentType::Boolean, "Local to the routine at the cursor", "false", false}};
}
std::string TAddProcedureRefactoring::Caption() const {
    return "Add Procedure";
}

TRefactoringCheck TAddProcedureRefactoring::Check(const TModuleItem& module,
                                                  const TRefactoringRequest& request) const {
    const std::string name = Trim(request.Argument("name"));
    if (name.empty()) return TRefactoringCheck::Refuse("Name the procedure to add");
    if (!PascalLanguage().IsValidIdent(name))
        return TRefactoringCheck::Refuse(Format("%s is not a valid identifier", name));
    TProcItem* parent = Parent(module, request);
    // Without this refusal, a local request off any routine would pass and Apply would add a
    // module routine instead.
    if (Local(request) && !parent) return TRefactoringCheck::Refuse(genmsg::kNoMethodAtCursor);
    if (NameTaken(module, parent, name))
        return TRefactoringCheck::Refuse(Format("A routine named %s exists already", name));
    return TRefactoringCheck::Allow();
}

std::string TAddProcedureRefactoring::Apply(TPascalModuleEditor& editor,
                                            const TRefactoringRequest& request) const {
    TModuleItem& module = *editor.Module();
    TCodeItem* parent = Parent(module, request);
    // Null becomes the module itself. The template's unique_ptr is a temporary that lives to the
    // end of this statement, so the reference stays valid through AddProcedure.
    editor.AddProcedure(parent ? parent : &module, *Template(request));
    return {};
}

} // namespace wf
