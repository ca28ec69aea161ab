/*
 * Reorders method implementations to follow the order of their declarations. It works on the class
 * at the caret or, outside any class, on every class-like type of the module. Actions offers a
 * code action only when the caret's class is out of order per ImplementationsOutOfOrder, while
 * Check always allows the explicit command. Apply sorts each class's implementations by
 * declaration line and passes that order to the editor's Rearrange.
 */
#include "editing/pascal/refactorings/order_implementations_refactoring.h"

#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/refactorings/cursor_targets.h"
#include "editing/pascal/sorting/pascal_class_sorting.h"
#include "editing/pascal/sorting/sorting_hints.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"

#include <algorithm>

namespace wf {

std::string TOrderImplementationsRefactoring::Name() const {
    return "QorSortImplementationLikeInterfaceAction";
}
std::string TOrderImplementationsRefactoring::ShortName() const {
    return "order-implementations";
}
std::string TOrderImplementationsRefactoring::Caption() const {
    return "Sort Implementation Like Interface";
}
TRefactoringKind TOrderImplementationsRefactoring::Kind() const {
    return TRefactoringKind::Source;
}

// Outside a class it orders every class, so there is always something to try.
TRefactoringCheck TOrderImplementationsRefactoring::Check(const TModuleItem&,
                                                          const TRefactoringRequest&) const {
    return TRefactoringCheck::Allow();
}

// Offered only where it would change something: in a class whose implementations are out of
// order.
std::vector<TRefactoringAction>
TOrderImplementationsRefactoring::Actions(const TModuleItem& module,
                                          const TRefactoringRequest& request) const {
    // ClassAtLine also resolves from inside a method body to that method's class, so the action is
    // offered while editing an implementation.
    TCodeItem* cls = ClassAtLine(module, request.CaretPoint().Line);
    if (!cls || !ImplementationsOutOfOrder(*cls)) return {};
    return {{"Order the implementations of " + cls->Name() + " like its declarations", {}}};
}

std::string TOrderImplementationsRefactoring::Apply(TPascalModuleEditor& editor,
                                                    const TRefactoringRequest& request) const {
    TModuleItem& module = *editor.Module();
    std::vector<TCodeItem*> classes;
    // Takes the class at the caret alone, or else all class-like types in the order ClassLikeTypes
    // returns them.
    if (TCodeItem* cls = ClassAtLine(module, request.CaretPoint().Line))
        classes.push_back(cls);
    else
        classes = TSortingHintsExtractor::ClassLikeTypes(module);
    // From the bottom up, so that the classes not yet done keep their lines.
    for (auto it = classes.rbegin(); it != classes.rend(); ++it) {
        std::vector<TCodeItem*> order = ClassImplementations(**it);
        // Fewer than two implementations cannot be out of order, so Rearrange is skipped for them.
        if (order.size() < 2) continue;
        std::stable_sort(order.begin(), order.end(), [](TCodeItem* a, TCodeItem* b) {
            return static_cast<TProcItem*>(a)->DeclItem()->LineNr() <
                   static_cast<TProcItem*>(b)->DeclItem()->LineNr();
        });
        editor.Rearrange(**it, {}, kRearrangeImplementations, order);
    }
    return {};
}

} // namespace wf
