/*
 * Runs the normal uses layout with the singleLine argument forced to the opposite of the sorting
 * option. Check and the lookup of the clause at the cursor come unchanged from
 * TNormalizeUsesRefactoring. Arguments returns an empty list, so this command advertises no
 * singleLine argument of its own.
 */
#include "editing/pascal/refactorings/normalize_uses_alternate_refactoring.h"

#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/sorting/sorting_options.h"

namespace wf {

std::string TNormalizeUsesAlternateRefactoring::Name() const {
    return "QorNormalizeUsesAlternateAction";
}
std::string TNormalizeUsesAlternateRefactoring::ShortName() const {
    return "normalize-uses-alternate";
}
std::string TNormalizeUsesAlternateRefactoring::Caption() const {
    return "Normalize Uses Alternate";
}
std::vector<TRefactoringArgument> TNormalizeUsesAlternateRefactoring::Arguments() const {
    return {};
}

// The title names the layout it gives, since it is offered beside the normal one.
std::string TNormalizeUsesAlternateRefactoring::Title(const TModuleItem& module,
                                                      const TRefactoringRequest& request) const {
    // The suffix names the result: when the option forces one unit per line, this command wraps
    // the units.
    return TNormalizeUsesRefactoring::Title(module, request) +
           (request.SortingOptions().ForceSingleLineUses() ? ", wrapped" : ", one unit per line");
}

std::string TNormalizeUsesAlternateRefactoring::Apply(TPascalModuleEditor& editor,
                                                      const TRefactoringRequest& request) const {
    // The request is copied so the caller's arguments stay as they were. The forced value below
    // replaces any singleLine entry already there.
    TRefactoringRequest alternate = request;
    alternate.Arguments["singleLine"] =
        editor.SortingOptions().ForceSingleLineUses() ? "false" : "true";
    return TNormalizeUsesRefactoring::Apply(editor, alternate);
}

} // namespace wf
