// Links method implementations to their declarations after a module has been read, creating stub
// classes and stub methods for implementations whose declaration is missing.
#include "common/exceptions.h"
#include "common/format.h"
#include "common/text.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "engine/parsers/pascal/link_key_groups.h"
#include "engine/model/source_language.h"
#include "engine/tokens/link_signature.h"

#include <algorithm>

namespace wf {

namespace {

// Type parameter names in scope of a heading, numbered by position, so that TList<X>.Add(A: X)
// reads as TList<T>.Add(A: T).
TTypeRenames RenamesOf(const TProcItem& item) {
    TTypeRenames renames;
    std::vector<std::string> classParams;
    if (item.Kind() == ckMethodImpl) {
        classParams = GenericParamNames(static_cast<const TMethodImplItem&>(item).BaseClass());
    } else {
        std::vector<const TCodeItem*> chain;
        for (const TCodeItem* o = item.Owner(); o && InKinds(kTypeKinds, o->Kind()); o = o->Owner())
            chain.push_back(o);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            for (std::string& n : GenericParamNames((*it)->Name())) classParams.push_back(n);
    }
    AddPositionalRenames(classParams, "__C", renames);
    AddPositionalRenames(GenericParamNames(item.Name()), "__M", renames);
    return renames;
}

// Whether any name that RenamesOf reads has a type parameter list: without one, there is nothing
// to rename.
bool HasTypeParams(const TProcItem& item) {
    if (item.Name().find('<') != std::string::npos) return true;
    if (item.Kind() == ckMethodImpl)
        return static_cast<const TMethodImplItem&>(item).BaseClass().find('<') != std::string::npos;
    for (const TCodeItem* o = item.Owner(); o && InKinds(kTypeKinds, o->Kind()); o = o->Owner())
        if (o->Name().find('<') != std::string::npos) return true;
    return false;
}

// True when two headings are bound to give the same signature keys: the same parameter text
// under the same type parameter names. Spares the keys in the common case of one declaration
// and one implementation written alike.
bool SameSignatureText(const TProcItem& a, const TProcItem& b) {
    if (a.Parameters() != b.Parameters() || a.MethodKind() != b.MethodKind()) return false;
    if (a.MethodKind() == mkOperator && a.DataName() != b.DataName()) return false;
    if (!HasTypeParams(a) && !HasTypeParams(b)) return true;
    return RenamesOf(a) == RenamesOf(b);
}

// With one declaration and one implementation left, the two link whatever their keys say; the
// keys only decide whether the link deserves a note about a different parameter list. An
// implementation that leaves out the parameters of its declaration never gets one.
bool NeedsKeysForOnePair(const TProcItem& decl, const TProcItem& impl) {
    return !impl.Parameters().empty() || decl.Parameters().empty();
}

bool SharesKey(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (const std::string& x : a)
        for (const std::string& y : b)
            if (SameText(x, y)) return true;
    return false;
}

} // namespace

std::vector<std::string> TDelphiModuleExplorer::LinkSignatures(const TProcItem& item) {
    const TTypeRenames renames = HasTypeParams(item) ? RenamesOf(item) : TTypeRenames();
    std::vector<std::string> keys = LinkSignatureKeys(item.Parameters(), renames);
    if (item.MethodKind() == mkOperator)
        for (std::string& key : keys) {
            key += '+';
            key += CanonicalTypeText(item.DataName(), renames);
        }
    return keys;
}

void TDelphiModuleExplorer::LinkGroup(std::vector<TProcItem*>& decls,
                                      std::vector<TProcItem*>& impls, TCodeItem* stubClass) {
    // Group both sides by their match key; within a group, equal signatures link. Groups are
    // taken in the order of their first implementation; members of a group are chained in order.
    TLinkKeyGroups keys(impls.size());
    std::vector<int> implHead, implTail, implNext(impls.size(), -1);
    implHead.reserve(impls.size());
    implTail.reserve(impls.size());
    for (size_t i = 0; i < impls.size(); ++i) {
        const int g = keys.Add(impls[i]->MatchKey());
        if (g == static_cast<int>(implHead.size())) {
            implHead.push_back(static_cast<int>(i));
            implTail.push_back(static_cast<int>(i));
        } else {
            implNext[static_cast<size_t>(implTail[static_cast<size_t>(g)])] = static_cast<int>(i);
            implTail[static_cast<size_t>(g)] = static_cast<int>(i);
        }
    }
    const size_t groupCount = implHead.size();
    std::vector<int> declHead(groupCount, -1), declTail(groupCount, -1), declNext(decls.size(), -1);
    for (size_t d = 0; d < decls.size(); ++d) {
        const int g = keys.Find(decls[d]->MatchKey());
        if (g < 0) continue;
        int& tail = declTail[static_cast<size_t>(g)];
        (tail < 0 ? declHead[static_cast<size_t>(g)] : declNext[static_cast<size_t>(tail)]) =
            static_cast<int>(d);
        tail = static_cast<int>(d);
    }
    std::vector<TProcItem*> group, freeDecls;
    for (size_t g = 0; g < groupCount; ++g) {
        group.clear();
        for (int i = implHead[g]; i >= 0; i = implNext[static_cast<size_t>(i)])
            group.push_back(impls[static_cast<size_t>(i)]);
        freeDecls.clear();
        for (int d = declHead[g]; d >= 0; d = declNext[static_cast<size_t>(d)])
            if (!decls[static_cast<size_t>(d)]->ImplItem())
                freeDecls.push_back(decls[static_cast<size_t>(d)]);
        std::vector<TProcItem*> freeImpls;
        if (freeDecls.size() == 1 && group.size() == 1 &&
            (!NeedsKeysForOnePair(*freeDecls[0], *group[0]) ||
             SameSignatureText(*freeDecls[0], *group[0]))) {
            TProcItem::Link(freeDecls[0], group[0]);
        } else if (!freeDecls.empty()) {
            // Keys are made only when asked for: headings written alike share them anyway.
            // Every heading has at least one key, so an empty list is one not made yet.
            std::vector<std::vector<std::string>> declSigs(freeDecls.size());
            for (TProcItem* impl : group) {
                std::vector<std::string> sigs;
                auto matches = [&](size_t k) {
                    if (SameSignatureText(*freeDecls[k], *impl)) return true;
                    if (declSigs[k].empty()) declSigs[k] = LinkSignatures(*freeDecls[k]);
                    if (sigs.empty()) sigs = LinkSignatures(*impl);
                    return SharesKey(declSigs[k], sigs);
                };
                bool linked = false;
                for (size_t k = 0; k < freeDecls.size(); ++k) {
                    if (freeDecls[k] && matches(k)) {
                        TProcItem::Link(freeDecls[k], impl);
                        freeDecls[k] = nullptr;
                        linked = true;
                        break;
                    }
                }
                if (!linked) freeImpls.push_back(impl);
            }
            freeDecls.erase(std::remove(freeDecls.begin(), freeDecls.end(), nullptr),
                            freeDecls.end());
            if (freeDecls.size() == 1 && freeImpls.size() == 1) {
                TProcItem::Link(freeDecls[0], freeImpls[0]);
                // Pascal lets an implementation leave out the parameter list of its declaration;
                // under conditional directives the compiler may see what matches.
                const std::string_view implParams = freeImpls[0]->Parameters();
                const std::string_view declParams = freeDecls[0]->Parameters();
                if ((!implParams.empty() || declParams.empty()) &&
                    !HasConditionalDirective(implParams) && !HasConditionalDirective(declParams))
                    Messages().AddMessage(
                        "Associated method implementation with different parameter list",
                        freeImpls[0]->LineNr() + 1, 0, freeImpls[0]->ItemStartPos());
                freeImpls.clear();
            }
        } else {
            freeImpls = group;
        }
        if (!stubClass) continue;
        // Implementations without declaration get a stub declaration in their class.
        auto* cls = static_cast<TClassItem*>(stubClass);
        for (TProcItem* impl : freeImpls) {
            auto* stub = cls->AddNew<TMethodItem>();
            stub->CopyBasics(*impl);
            stub->SetVisibility(scDefault);
            stub->SetStub(true);
            TProcItem::Link(stub, impl);
            if (!cls->Stub())
                Messages().AddMessage(
                    Format("%s.%s declaration not found", cls->Name(), impl->Name()),
                    impl->LineNr() + 1, 1, impl->ItemStartPos());
        }
    }
}

void TDelphiModuleExplorer::LinkModule() {
    TModuleItem* module = Module();
    if (StopAfterInterface) return;
    // Implementations by the class part of their name.
    TLinkKeyGroups classes;
    std::vector<std::vector<TProcItem*>> implsByClass;
    std::vector<TProcItem*> routines;
    module->ForEachChild([&](TCodeItem* child) {
        if (child->Kind() == ckMethodImpl) {
            auto* impl = static_cast<TMethodImplItem*>(child);
            const int g = classes.Add(impl->RefBaseClass());
            if (g == static_cast<int>(implsByClass.size())) implsByClass.emplace_back();
            implsByClass[static_cast<size_t>(g)].push_back(impl);
        } else if (child->Kind() == ckProcedure) {
            routines.push_back(static_cast<TProcItem*>(child));
        }
    });
    const bool recordsHaveMethods = TPascalLanguage::LanguageMode() >= dlmDelphi10Win32;
    if (!implsByClass.empty()) {
        for (TTypeItem* type : module->Types()) {
            const TCodeItemKind k = type->Kind();
            if (!(k == ckClass || k == ckObject || k == ckHelper || k == ckRecordHelper ||
                  (k == ckRecord && recordsHaveMethods)))
                continue;
            auto* cls = static_cast<TClassItem*>(type);
            if (cls->ForwardDecl()) continue;
            const int g = classes.Find(cls->QualifiedKeyName());
            if (g < 0 || implsByClass[static_cast<size_t>(g)].empty()) continue;
            std::vector<TProcItem*>& impls = implsByClass[static_cast<size_t>(g)];
            std::vector<TProcItem*> decls;
            cls->ForEachChild([&](TCodeItem* c) {
                if (c->Kind() == ckMethod) decls.push_back(static_cast<TProcItem*>(c));
            });
            LinkGroup(decls, impls, cls);
            impls.clear();
        }
        // Classes whose declaration is not in this module get a stub.
        for (auto& impls : implsByClass) {
            if (impls.empty()) continue;
            auto* first = static_cast<TMethodImplItem*>(impls.front());
            auto* stub = module->AddNew<TClassItem>();
            stub->SetName(std::string(first->BaseClass()));
            stub->SetQualifiedKey(std::string(first->RefBaseClass()));
            stub->SetStub(true);
            stub->SetBadFormat(true);
            stub->SetVisibility(scPublic);
            Messages().AddMessage(
                Format("Class %s interface not found", std::string(first->BaseClass())),
                first->LineNr() + 1, 1, first->ItemStartPos());
            std::vector<TProcItem*> none;
            LinkGroup(none, impls, stub);
        }
    }
    // Module routines: those before the implementation part (or forward) are declarations.
    const int implLine = module->ImplLineNr();
    std::vector<TProcItem*> decls, impls;
    for (TProcItem* r : routines) {
        const bool declaredBefore = implLine >= 0 && r->LineNr() < implLine;
        if (declaredBefore) r->SetVisibility(scPublic);
        if (declaredBefore || (r->HasDirective(pdForward) && !r->HasDirective(pdExternal)))
            decls.push_back(r);
        else
            impls.push_back(r);
    }
    if (!decls.empty() && !impls.empty()) LinkGroup(decls, impls, nullptr);
}

} // namespace wf
