/*
 * Builds the Pascal refactoring registry on the first call inside a function-local static, whose
 * initialization C++ makes thread-safe. Later calls return the same object. Each command is
 * created once and handed to the registry as a unique_ptr.
 */
#include "editing/pascal/refactorings/pascal_refactorings.h"

#include "editing/pascal/refactorings/add_local_var_refactoring.h"
#include "editing/pascal/refactorings/add_procedure_refactoring.h"
#include "editing/pascal/refactorings/copy_entity_refactoring.h"
#include "editing/pascal/refactorings/duplicate_lines_refactoring.h"
#include "editing/pascal/refactorings/normalize_uses_alternate_refactoring.h"
#include "editing/pascal/refactorings/normalize_uses_refactoring.h"
#include "editing/pascal/refactorings/order_implementations_refactoring.h"
#include "editing/pascal/refactorings/paste_entity_refactoring.h"
#include "editing/pascal/refactorings/reverse_lines_refactoring.h"
#include "editing/pascal/refactorings/sort_all_classes_refactoring.h"
#include "editing/pascal/refactorings/sort_class_refactoring.h"
#include "editing/pascal/refactorings/surround_refactoring.h"
#include "editing/pascal/refactorings/sync_decl_impl_refactoring.h"
#include "editing/pascal/refactorings/use_unit_refactoring.h"

#include <memory>

namespace wf {

const TRefactoringRegistry& PascalRefactorings() {
    // The lambda runs only once, and its result initializes the static. The commands therefore
    // live until the program exits.
    static const TRefactoringRegistry registry = [] {
        TRefactoringRegistry r;
        r.Add(std::make_unique<TSortClassRefactoring>());
        r.Add(std::make_unique<TSortAllClassesRefactoring>());
        r.Add(std::make_unique<TNormalizeUsesRefactoring>());
        // The alternate normalizer derives from the normal one and is registered right after it.
        r.Add(std::make_unique<TNormalizeUsesAlternateRefactoring>());
        r.Add(std::make_unique<TUseUnitRefactoring>());
        r.Add(std::make_unique<TAddProcedureRefactoring>());
        r.Add(std::make_unique<TAddLocalVarRefactoring>());
        r.Add(std::make_unique<TOrderImplementationsRefactoring>());
        r.Add(std::make_unique<TCopyEntityRefactoring>());
        r.Add(std::make_unique<TPasteEntityRefactoring>());
        // The commands on lines come last: code actions list them in this order, below the
        // commands on the model.
        r.Add(std::make_unique<TSurroundRefactoring>());
        r.Add(std::make_unique<TDuplicateLinesRefactoring>());
        r.Add(std::make_unique<TReverseLinesRefactoring>());
        // TSyncDeclImplRefactoring is added after the line commands, so it comes last in the
        // registration order.
        r.Add(std::make_unique<TSyncDeclImplRefactoring>());
        return r;
    }();
    return registry;
}

} // namespace wf
