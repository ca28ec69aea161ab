/*
 * Sorts every unsorted class-like type of the unit through SortUnsortedClasses and reports each
 * class it refused as one line of the returned summary. Check allows the command if any class that
 * ShouldCheck accepts is unsorted, or if the options include module-level sorting. Otherwise Check
 * refuses with the all-sorted message.
 */
#include "editing/pascal/refactorings/sort_all_classes_refactoring.h"

#include "common/format.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/sorting/sorting_hints.h"
#include "editing/pascal/sorting/sorting_messages.h"
#include "editing/pascal/sorting/sorting_options.h"
#include "editing/pascal/sorting/unsorted_classes.h"
#include "engine/model/module_item.h"

namespace wf {

std::string TSortAllClassesRefactoring::Name() const {
    return "QorDefaultSortAllClassesAction";
}
std::string TSortAllClassesRefactoring::ShortName() const {
    return "sort-all-classes";
}
TRefactoringKind TSortAllClassesRefactoring::Kind() const {
    return TRefactoringKind::Source;
}
std::string TSortAllClassesRefactoring::Caption() const {
    return "Default Sort All Classes";
}
std::string TSortAllClassesRefactoring::Title(const TModuleItem&,
                                              const TRefactoringRequest&) const {
    return "Sort all classes of the unit";
}

TRefactoringCheck TSortAllClassesRefactoring::Check(const TModuleItem& module,
                                                    const TRefactoringRequest& request) const {
    TSortingHintsExtractor extractor(request.SortingOptions());
    // The scan ends at the first accepted class that IsSorted reports as unsorted.
    for (TCodeItem* cls : TSortingHintsExtractor::ClassLikeTypes(module))
        if (extractor.ShouldCheck(*cls, true) && !extractor.IsSorted(*cls))
            return TRefactoringCheck::Allow();
    // The module level is checked only by the sort itself: reading its order costs a sort.
    if (request.SortingOptions().SortingHints().Contains(shModule))
        return TRefactoringCheck::Allow();
    return TRefactoringCheck::Refuse(sortmsg::kAllSorted);
}

std::string TSortAllClassesRefactoring::Apply(TPascalModuleEditor& editor,
                                              const TRefactoringRequest&) const {
    // Refusals are joined by newlines, one per class. An empty result means SortUnsortedClasses
    // reported no refusal.
    std::string summary;
    for (const TSortRefusal& refusal : SortUnsortedClasses(*editor.Module(), editor)) {
        if (!summary.empty()) summary += "\n";
        summary +=
            Format("%s (line %d) not sorted: %s", refusal.Name, refusal.Line, refusal.Reason);
    }
    return summary;
}

} // namespace wf
