/*
 * Sorts the one class, record or interface at the request line with the editor's DefaultSort.
 * Check refuses, in this order, when there is no class at the line, when it has a variant part,
 * when it has nested types, or when it is already sorted under the sorting options. Apply resolves
 * the class again. It turns the editor's ENothingToArrange into the same already-sorted message,
 * returned instead of thrown.
 */
#include "editing/pascal/refactorings/sort_class_refactoring.h"

#include "common/exceptions.h"
#include "common/format.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/refactorings/cursor_targets.h"
#include "editing/pascal/sorting/pascal_class_sorting.h"
#include "editing/pascal/sorting/sorting_hints.h"
#include "editing/pascal/sorting/sorting_messages.h"
#include "engine/model/module_item.h"

namespace wf {

namespace {
constexpr const char* kNoClassAtCursor = "No class, record or interface at the cursor";
// Format pattern whose one %s is the class name, for example "TFoo is sorted already".
constexpr const char* kSortedAlready = "%s is sorted already";
} // namespace

std::string TSortClassRefactoring::Name() const {
    return "QorDefaultSortClassAction";
}
std::string TSortClassRefactoring::ShortName() const {
    return "sort-class";
}
TRefactoringKind TSortClassRefactoring::Kind() const {
    return TRefactoringKind::Source;
}
std::string TSortClassRefactoring::Caption() const {
    return "Default Sort Class";
}
std::string TSortClassRefactoring::Title(const TModuleItem& module,
                                         const TRefactoringRequest& request) const {
    // The request line is used here, as in Check and Apply. From inside a method body, ClassAtLine
    // gives that method's class.
    TCodeItem* cls = ClassAtLine(module, request.At.Line);
    return cls ? "Sort class " + cls->Name() : Caption();
}

TRefactoringCheck TSortClassRefactoring::Check(const TModuleItem& module,
                                               const TRefactoringRequest& request) const {
    TCodeItem* cls = ClassAtLine(module, request.At.Line);
    if (!cls) return TRefactoringCheck::Refuse(kNoClassAtCursor);
    // Variant parts and nested types are refused before the sortedness test, so their messages win
    // even for a class already in order.
    if (HasVariantPart(*cls)) return TRefactoringCheck::Refuse(sortmsg::kVariantRecords);
    if (HasNestedTypes(*cls)) return TRefactoringCheck::Refuse(sortmsg::kNestedTypes);
    if (TSortingHintsExtractor(request.SortingOptions()).IsSorted(*cls))
        return TRefactoringCheck::Refuse(Format(kSortedAlready, cls->Name()));
    return TRefactoringCheck::Allow();
}

std::string TSortClassRefactoring::Apply(TPascalModuleEditor& editor,
                                         const TRefactoringRequest& request) const {
    TCodeItem* cls = ClassAtLine(*editor.Module(), request.At.Line);
    if (!cls) throw EVlmToolsException(kNoClassAtCursor);
    try {
        // Check's refusals for variant parts and nested types are not repeated in Apply.
        editor.DefaultSort(*cls);
    } catch (const ENothingToArrange&) {
        // Finding nothing to arrange is not an error; the message is returned as the result, while
        // any other exception from the editor propagates.
        return Format(kSortedAlready, cls->Name());
    }
    return {};
}

} // namespace wf
