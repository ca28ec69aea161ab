/*
 * Finds the classes of a module that are not in their sorted order and adds a hint for each one.
 * CheckSorted walks ClassLikeTypes in source order, filters them with ShouldCheck, and then
 * IsSorted sorts copies of the member and implementation lists and compares them with the
 * originals. IsSorted changes the model while it checks: it may link access methods to their
 * properties, and it copies each declaration's visibility onto its implementation.
 */
#include "editing/pascal/sorting/sorting_hints.h"

#include "common/format.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/sorting/pascal_class_sorting.h"
#include "editing/pascal/sorting/sort_order.h"
#include "editing/pascal/sorting/sorting_messages.h"
#include "engine/model/messages_item.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"
#include "engine/model/type_items.h"

#include <algorithm>

namespace wf {

std::vector<TCodeItem*> TSortingHintsExtractor::ClassLikeTypes(const TModuleItem& module) {
    std::vector<TCodeItem*> types;
    // Types without a source line (negative LineNr), forward declarations and stubs are skipped.
    // Every kind in kTypeKinds is treated as a TClassItem.
    for (TTypeItem* type : module.Types())
        if (InKinds(kTypeKinds, type->Kind()) && type->LineNr() >= 0 &&
            !static_cast<TClassItem*>(type)->ForwardDecl() &&
            !static_cast<TClassItem*>(type)->Stub())
            types.push_back(type);
    // Sorting by line makes the hints come in source order. Types on the same line keep their
    // module order.
    std::stable_sort(types.begin(), types.end(),
                     [](auto* a, auto* b) { return a->LineNr() < b->LineNr(); });
    return types;
}

bool TSortingHintsExtractor::ShouldCheck(const TCodeItem& item, bool explicitCheck) const {
    const auto& cls = static_cast<const TClassItem&>(item);
    const TQorSortingHints hints = options_.SortingHints();
    const bool record = cls.Kind() == ckRecord || cls.Kind() == ckRecordHelper;
    if (record && !hints.Contains(shRecords)) return false;
    const bool intf = cls.Kind() == ckInterface || cls.Kind() == ckDispInterface;
    if (intf && !hints.Contains(shInterfaces)) return false;
    // Variant records are never checked, even explicitly. Nested types are skipped only for the
    // automatic check.
    if (HasVariantPart(cls)) return false;
    if (Has(cls.Warnings(), cwDirective) && !hints.Contains(shDirectiveClass)) return false;
    if (HasNestedTypes(cls) && !explicitCheck) return false;
    return true;
}

bool TSortingHintsExtractor::IsSorted(TCodeItem& cls) const {
    const TDetailsSortOptions intfOptions = options_.ClassIntfSortOptions();
    const TDetailsSortOptions implOptions = options_.ClassImplSortOptions();
    // The links are set only when an option puts access methods last, because only then does the
    // access-method weight depend on them.
    if (intfOptions.Contains(dsoAccessLast) || implOptions.Contains(dsoAccessLast))
        LinkAccessMethods(static_cast<TClassItem&>(cls));
    if (options_.ClassIntfSortMode() != moCode) {
        std::vector<TCodeItem*> members;
        for (TCodeItem* m : SortableMembers(cls))
            if (m->LineNr() >= 1) members.push_back(m);
        auto sorted = members;
        SortMembers(sorted, options_.ClassIntfSortMode(), intfOptions, true);
        if (HasFixedFieldOrder(cls)) KeepFieldOrder(sorted, members);
        if (sorted != members) return false;
    }
    if (options_.ClassImplSortMode() != moCode) {
        auto impls = ClassImplementations(cls);
        for (TCodeItem* impl : impls)
            if (auto* decl = static_cast<TProcItem*>(impl)->DeclItem())
                impl->SetVisibility(decl->Visibility());
        auto sorted = impls;
        // Passing false means implementations get no special treatment for the unlabelled section.
        SortMembers(sorted, options_.ClassImplSortMode(), implOptions, false);
        if (sorted != impls) return false;
    }
    return true;
}

int TSortingHintsExtractor::CheckSorted(TModuleItem& module, TMessagesItem& messages,
                                        bool explicitCheck) {
    // Without an explicit check or shShowHints nothing is reported, and when both modes are moCode
    // there is no order to check.
    if (!explicitCheck && !options_.SortingHints().Contains(shShowHints)) return 0;
    if (options_.ClassIntfSortMode() == moCode && options_.ClassImplSortMode() == moCode) return 0;
    int added = 0;
    for (TCodeItem* cls : ClassLikeTypes(module)) {
        if (!ShouldCheck(*cls, explicitCheck) || IsSorted(*cls)) continue;
        // The class name fills the %s of kNotSorted.
        auto& m = messages.AddRawMessage(Format(sortmsg::kNotSorted, cls->Name()),
                                         cls->LineNr() + 1, msHint, cls->ItemStartPos());
        m.Category = sortmsg::kUnsortedCategory;
        ++added;
    }
    return added;
}

} // namespace wf
