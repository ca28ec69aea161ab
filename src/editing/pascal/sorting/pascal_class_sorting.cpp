#include "editing/pascal/sorting/pascal_class_sorting.h"

#include "editing/pascal/pascal_module_editor.h"

#include "common/exceptions.h"
#include "common/format.h"
#include "common/text.h"
#include "editing/framework/editor_messages.h"
#include "editing/pascal/sorting/pascal_sorter.h"
#include "editing/pascal/sorting/sort_order.h"
#include "editing/pascal/sorting/sorting_messages.h"
#include "editing/pascal/sorting/sorting_options.h"
#include "engine/model/member_items.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"
#include "engine/model/type_items.h"

#include <algorithm>

namespace wf {

ENothingToArrange::ENothingToArrange() : EVlmToolsException(sortmsg::kNothingToArrange) {}

namespace {

bool IsBlankText(const std::string& line) {
    return std::all_of(line.begin(), line.end(), [](unsigned char c) { return c <= ' '; });
}

// The class an implementation belongs to, for messages.
std::string ClassNameOf(const TCodeItem& impl) {
    auto* decl = static_cast<const TProcItem&>(impl).DeclItem();
    return decl && decl->Parent() ? decl->Parent()->Name() : impl.GetOwnerName();
}

} // namespace

bool IsStubMember(const TCodeItem& item) {
    auto* method = dynamic_cast<const TMethodItem*>(&item);
    return method && method->Stub();
}

bool HasNestedTypes(const TCodeItem& cls) {
    bool nested = false;
    cls.ForEachChild([&](TCodeItem* child) {
        if (InKinds(kTypeKinds | kDelegateKinds | Kinds(ckEnum, ckUnhandledType), child->Kind()))
            nested = true;
        if (child->Kind() == ckCodeSection &&
            static_cast<TCodeSectionItem*>(child)->SectionKind() == cskType)
            nested = true;
    });
    return nested;
}

bool HasFixedFieldOrder(const TCodeItem& cls) {
    auto* type = dynamic_cast<const TClassItem*>(&cls);
    return type && Has(type->Directives(), cldPacked);
}

void KeepFieldOrder(std::vector<TCodeItem*>& sorted, const std::vector<TCodeItem*>& source) {
    auto isLaidOut = [](const TCodeItem* m) {
        return m->Kind() == ckField && static_cast<const TFieldItem*>(m)->FieldKind() == fkInstance;
    };
    auto next = source.begin();
    for (TCodeItem*& slot : sorted) {
        if (!isLaidOut(slot)) continue;
        next = std::find_if(next, source.end(), isLaidOut);
        slot = *next++;
    }
}

bool HasVariantPart(const TCodeItem& cls) {
    bool variant = false;
    cls.ForEachChild([&](TCodeItem* child) { variant |= child->Kind() == ckVariantSection; });
    return variant;
}

std::vector<TCodeItem*> SortableMembers(const TCodeItem& cls) {
    std::vector<TCodeItem*> members;
    cls.ForEachChild([&](TCodeItem* child) {
        if (child->Kind() != ckVisibility && child->Kind() != ckCodeSection &&
            child->LineNr() >= 0 && !IsStubMember(*child))
            members.push_back(child);
    });
    std::stable_sort(members.begin(), members.end(), ByPosition);
    return members;
}

std::vector<TCodeItem*> ClassImplementations(const TCodeItem& cls) {
    std::vector<TCodeItem*> impls;
    cls.ForEachChild([&](TCodeItem* child) {
        if (child->Kind() != ckMethod) return;
        TProcItem* impl = static_cast<TProcItem*>(child)->ImplItem();
        if (impl && impl->LineNr() >= 0) impls.push_back(impl);
    });
    std::stable_sort(impls.begin(), impls.end(), ByPosition);
    return impls;
}

std::vector<TCodeItem*> InterfaceRoutines(const TModuleItem& module) {
    // Sections are the module's children and hold no items: a routine belongs to the section
    // whose lines it lies in.
    const TCodeItem* intf = nullptr;
    module.ForEachChild([&](TCodeItem* c) {
        if (!intf && c->Kind() == ckModuleSection &&
            static_cast<TModuleSectionItem*>(c)->Section() == msInterface)
            intf = c;
    });
    std::vector<TCodeItem*> routines;
    if (!intf) return routines;
    module.ForEachChild([&](TCodeItem* c) {
        if (c->Kind() == ckProcedure && c->LineNr() >= intf->LineNr() &&
            c->LineNr() <= intf->EndLine())
            routines.push_back(c);
    });
    std::stable_sort(routines.begin(), routines.end(), ByPosition);
    return routines;
}

std::vector<TCodeItem*> RoutineImplementations(const std::vector<TCodeItem*>& declarations) {
    // Only routines the interface declares: they can be called from anywhere, while moving a
    // routine that is not declared could put it after its callers.
    std::vector<TCodeItem*> impls;
    for (TCodeItem* decl : declarations) {
        TProcItem* impl = static_cast<TProcItem*>(decl)->ImplItem();
        if (impl && impl->LineNr() >= 0) impls.push_back(impl);
    }
    std::stable_sort(impls.begin(), impls.end(), ByPosition);
    return impls;
}

void TPascalModuleEditor::CheckCanRearrange(const TCodeItem& item) const {
    if (item.Kind() == ckModule) return;
    if (!InKinds(kTypeKinds, item.Kind()))
        throw EVlmToolsException(sortmsg::kClassesAndNamespacesOnly);
    if (HasVariantPart(item)) throw EVlmToolsException(sortmsg::kVariantRecords);
    if (HasNestedTypes(item)) throw EVlmToolsException(sortmsg::kNestedTypes);
    if (item.BadFormat())
        throw EVlmToolsException(Format(sortmsg::kBadFormattedClass, item.Name()));
}

bool TPascalModuleEditor::ConfirmDirectives(const TClassItem& cls) {
    if (!Has(cls.Warnings(), cwDirective)) return true;
    return confirm_ && confirm_(Format(msg::kClassContainsDirectives, cls.Name()));
}

// Whether sorting the item would read or edit lines that an edit of the open batch changed,
// such as a type declared inside a method that an earlier sort of the batch moved.
bool TPascalModuleEditor::SortTouchesBatch(const TCodeItem& item) const {
    if (item.Kind() == ckModule) return true;
    if (BatchTouches(item.FirstLine(), item.EndLine())) return true;
    for (const TCodeItem* impl : ClassImplementations(item))
        // The line after an implementation too: the blank lines after it go with it.
        if (BatchTouches(impl->FirstLine(), impl->EndLine() + 1)) return true;
    return false;
}

void TPascalModuleEditor::DefaultSort(TCodeItem& item) {
    if (Batching() && SortTouchesBatch(item)) FlushBatch();
    CheckCanRearrange(item);
    const TPascalSortingOptions& o = SortingOptions();
    if (item.Kind() != ckModule && !ConfirmDirectives(static_cast<TClassItem&>(item))) Abort();

    std::vector<TCodeItem*> decls, impls, sourceDecls;
    TMemberOrder intfMode, implMode;
    TDetailsSortOptions intfOptions, implOptions;
    if (item.Kind() == ckModule) {
        decls = InterfaceRoutines(static_cast<TModuleItem&>(item));
        impls = RoutineImplementations(decls);
        intfMode = o.ModuleIntfSortMode();
        implMode = o.ModuleImplSortMode();
    } else {
        decls = SortableMembers(item);
        impls = ClassImplementations(item);
        sourceDecls = decls;
        intfMode = o.ClassIntfSortMode();
        implMode = o.ClassImplSortMode();
        intfOptions = o.ClassIntfSortOptions();
        implOptions = o.ClassImplSortOptions();
        if (intfOptions.Contains(dsoAccessLast) || implOptions.Contains(dsoAccessLast))
            LinkAccessMethods(static_cast<TClassItem&>(item));
    }
    std::stable_sort(decls.begin(), decls.end(), ByPosition);
    if (decls.empty() && impls.empty()) throw ENothingToArrange();

    int flags = kRearrangeDeclarations | kRearrangeImplementations;
    if (intfMode == moCode || decls.empty()) {
        flags &= ~kRearrangeDeclarations;
    } else {
        SortMembers(decls, intfMode, intfOptions, item.Kind() != ckModule);
        if (HasFixedFieldOrder(item)) KeepFieldOrder(decls, sourceDecls);
    }
    if (implMode == moCode || impls.empty()) {
        flags &= ~kRearrangeImplementations;
    } else {
        for (TCodeItem* impl : impls)
            if (auto* decl = static_cast<TProcItem*>(impl)->DeclItem())
                impl->SetVisibility(decl->Visibility());
        SortMembers(impls, implMode, implOptions, false);
    }
    if (flags) Rearrange(item, decls, flags, impls);
}

void TPascalModuleEditor::Rearrange(TCodeItem& item, const std::vector<TCodeItem*>& interfaceOrder,
                                    int flags, const std::vector<TCodeItem*>& implementationOrder) {
    CheckCanRearrange(item);
    InEdit([&] {
        std::vector<std::string> body;
        std::unique_ptr<TQorPascalSorter> sorter;
        const bool classBody = (flags & kRearrangeDeclarations) && item.Kind() != ckModule;
        // Build the new body first, so that a refusal leaves the buffer untouched.
        if (classBody) {
            auto& cls = static_cast<TClassItem&>(item);
            if (flags & kRegenerateDeclarations)
                sorter = std::make_unique<TQorReformattingPascalSorter>(
                    cls, *Lines(), SortingOptions(), Options().BlockIndention());
            else
                sorter = std::make_unique<TQorPascalSorter>(cls, *Lines(), SortingOptions(),
                                                            Options().BlockIndention());
            body = sorter->Build(interfaceOrder);
        }
        if (item.Kind() == ckModule && (flags & kRearrangeDeclarations))
            CheckDeclarationRun(item, interfaceOrder);
        if (flags & kRearrangeImplementations) RearrangeImplementations(implementationOrder);
        if (classBody) {
            // The implementations lie below the class, so the body has not moved.
            int first = sorter->BodyFirstLine();
            int count = sorter->BodyLastLine() - first + 1;
            Scratch().Assign(std::move(body));
            ReplaceLines(nullptr, first, true, count);
        } else if (flags & kRearrangeDeclarations) {
            RearrangeModuleDeclarations(interfaceOrder, flags & kRegenerateDeclarations);
        }
        EditResult().MarkMembersChanged();
    });
}

// Each routine block is its prolog and its lines; the old blocks go together with the blank
// lines after them, and the new run is written where the first one stood, one empty line after
// each block, so that sorting a sorted run writes the same text again.
void TPascalModuleEditor::RearrangeImplementations(const std::vector<TCodeItem*>& order) {
    if (order.empty()) return;
    std::vector<TCodeItem*> byLine(order);
    std::stable_sort(byLine.begin(), byLine.end(), ByPosition);
    const int lineCount = Lines()->Count();
    for (size_t i = 0; i < byLine.size(); ++i) {
        const TCodeItem* impl = byLine[i];
        if (impl->BadFormat() || impl->EndLine() < impl->LineNr() || impl->EndLine() >= lineCount ||
            (i > 0 && impl->FirstLine() <= byLine[i - 1]->EndLine()))
            throw EVlmToolsException(Format(sortmsg::kBadFormattedClass, ClassNameOf(*impl)));
        // The run moves as one block: whatever stands between two implementations (helper
        // routines, constants they use, conditional directives) would end up on the wrong side.
        if (i > 0)
            for (int l = byLine[i - 1]->EndLine() + 1; l < impl->FirstLine(); ++l)
                if (!IsBlankText((*Lines())[l]))
                    throw EVlmToolsException(
                        Format(sortmsg::kTextBetweenImplementations, ClassNameOf(*impl), l + 1));
    }
    std::vector<std::string> block;
    for (const TCodeItem* impl : order) {
        // Blank lines the block may end with are dropped: each block gets exactly one.
        int last = impl->EndLine();
        while (last > impl->LineNr() && IsBlankText((*Lines())[last])) --last;
        for (int l = impl->FirstLine(); l <= last; ++l) block.push_back((*Lines())[l]);
        block.push_back("");
    }
    const int insertAt = byLine.front()->FirstLine();
    for (size_t i = byLine.size(); i-- > 0;) {
        int first = byLine[i]->FirstLine(), last = byLine[i]->EndLine();
        // Up to the next block: it is gone by now, unless the deletions wait for a batch.
        const int end = i + 1 < byLine.size() ? byLine[i + 1]->FirstLine() : Lines()->Count();
        while (last + 1 < end && IsBlankText((*Lines())[last + 1])) ++last;
        DeleteLines(nullptr, first, last - first + 1);
    }
    Scratch().Assign(std::move(block));
    InsertScratch(nullptr, insertAt, false);
}

// Only a contiguous run can move as one block: anything between two declarations would be
// carried past them.
void TPascalModuleEditor::CheckDeclarationRun(const TCodeItem& module,
                                              const std::vector<TCodeItem*>& order) const {
    std::vector<TCodeItem*> byLine(order);
    std::stable_sort(byLine.begin(), byLine.end(), ByPosition);
    const int lineCount = Lines()->Count();
    for (size_t i = 0; i < byLine.size(); ++i) {
        if (byLine[i]->EndLine() < byLine[i]->LineNr() || byLine[i]->EndLine() >= lineCount ||
            (i > 0 && byLine[i]->FirstLine() <= byLine[i - 1]->EndLine()))
            throw EVlmToolsException(Format(sortmsg::kBadFormattedClass, module.Name()));
        if (i > 0)
            for (int l = byLine[i - 1]->EndLine() + 1; l < byLine[i]->FirstLine(); ++l)
                if (!IsBlankText((*Lines())[l]))
                    throw EVlmToolsException(
                        Format(sortmsg::kTextBetweenDeclarations, module.Name(), l + 1));
    }
}

void TPascalModuleEditor::RearrangeModuleDeclarations(const std::vector<TCodeItem*>& order,
                                                      bool regenerate) {
    if (order.empty()) return;
    std::vector<TCodeItem*> byLine(order);
    std::stable_sort(byLine.begin(), byLine.end(), ByPosition);
    std::vector<std::string> block;
    for (const TCodeItem* decl : order) {
        if (regenerate || decl->LineNr() < 0) {
            block.push_back(decl->GetDeclaration());
        } else {
            for (int l = decl->FirstLine(); l <= decl->EndLine(); ++l)
                block.push_back((*Lines())[l]);
        }
        block.push_back("");
    }
    block.pop_back();
    const int first = byLine.front()->FirstLine();
    const int last = byLine.back()->EndLine();
    Scratch().Assign(std::move(block));
    ReplaceLines(nullptr, first, false, last - first + 1);
}

} // namespace wf
