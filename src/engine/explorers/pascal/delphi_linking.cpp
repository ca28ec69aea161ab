// Links method implementations to their declarations after a module has been read, creating stub
// classes and stub methods for implementations whose declaration is missing.
#include "common/exceptions.h"
#include "common/format.h"
#include "common/text.h"
#include "engine/explorers/pascal/delphi_module_explorer.h"
#include "engine/model/source_language.h"
#include "engine/tokens/param_list.h"

#include <algorithm>
#include <unordered_map>

namespace wf {

namespace {

// Upper-cased key for case-insensitive grouping.
std::string KeyOf(std::string_view s) {
    // "TFoo" and "tfoo" share one key, so grouping ignores case.
    return UpperCase(s);
}

} // namespace

// Comments and directives inside a parameter list ("Sender: TObject{; const R: TRect}") are no
// part of a type.
std::string WithoutComments(const std::string& text) {
    // Without '{', '(' or '/' no comment can start, so the text is returned unchanged.
    if (text.find_first_of("{(/") == std::string::npos) return text;
    auto t = TPascalTokenizer::CreateFromView(text);
    t->AcceptInvalid = true;
    std::string out;
    size_t copied = 0;
    int lastLine = 1;
    while (t->NextToken() != ttNone) {
        // A list spanning lines comes back untouched, comments included.
        if (t->LineNr() != lastLine) return text; // several lines: keep as it is
        if (t->TokenKind() == ttComment || t->TokenKind() == ttDirective) {
            // Copies up to the comment's start, then resumes after it: "A: X{c}; B: Y" gives "A:
            // X; B: Y".
            out.append(text, copied, t->TokenStartBytePos() - copied);
            copied = t->BytePos();
        }
    }
    // The rest after the last comment.
    out.append(text, copied, std::string::npos);
    return out;
}

std::string TDelphiModuleExplorer::LinkSignature(const TProcItem& item) {
    std::string key;
    try {
        key = ParamsSignatureKey(WithoutComments(item.Parameters()), lanPascal);
    } catch (const EAbort&) {
        // An unparsable list gives an empty key, which matches only another empty key.
        key.clear();
    }
    if (item.MethodKind() == mkOperator) {
        // Operators with equal parameters but different data names get different keys.
        key += '+';
        key += item.DataName();
    }
    return key;
}

void TDelphiModuleExplorer::LinkGroup(std::vector<TProcItem*>& decls,
                                      std::vector<TProcItem*>& impls, TCodeItem* stubClass) {
    // Group both sides by their match key; within a group, equal signatures link.
    std::unordered_map<std::string, std::vector<TProcItem*>> declsByKey;
    for (TProcItem* d : decls) declsByKey[KeyOf(d->MatchKey())].push_back(d);
    std::unordered_map<std::string, std::vector<TProcItem*>> implsByKey;
    // The first appearance of each key, so groups are handled in source order rather than hash
    // order, which fixes the order of stubs and messages.
    std::vector<std::string> order;
    for (TProcItem* i : impls) {
        auto& group = implsByKey[KeyOf(i->MatchKey())];
        if (group.empty()) order.push_back(KeyOf(i->MatchKey()));
        group.push_back(i);
    }
    for (const std::string& key : order) {
        std::vector<TProcItem*>& group = implsByKey[key];
        auto found = declsByKey.find(key);
        std::vector<TProcItem*> freeDecls;
        if (found != declsByKey.end())
            for (TProcItem* d : found->second)
                if (!d->ImplItem()) freeDecls.push_back(d);
        std::vector<TProcItem*> freeImpls;
        if (!freeDecls.empty()) {
            std::vector<std::string> declSigs;
            declSigs.reserve(freeDecls.size());
            for (TProcItem* d : freeDecls) declSigs.push_back(LinkSignature(*d));
            for (TProcItem* impl : group) {
                const std::string sig = LinkSignature(*impl);
                bool linked = false;
                for (size_t k = 0; k < freeDecls.size(); ++k) {
                    // The first free declaration with an equal signature, ignoring case, wins. The
                    // nulled slot pairs duplicates one to one in order.
                    if (freeDecls[k] && SameText(declSigs[k], sig)) {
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
            // A single leftover on each side is linked even though the signatures differ, for
            // example a declaration "Foo(A: Integer)" and an implementation "Foo".
            if (freeDecls.size() == 1 && freeImpls.size() == 1) {
                TProcItem::Link(freeDecls[0], freeImpls[0]);
                // Pascal lets an implementation leave out the parameter list of its declaration.
                if (!freeImpls[0]->Parameters().empty() || freeDecls[0]->Parameters().empty())
                    Messages().AddMessage(
                        "Associated method implementation with different parameter list",
                        freeImpls[0]->LineNr() + 1, 0, freeImpls[0]->ItemStartPos());
                // Linked now, so it gets no stub.
                freeImpls.clear();
            }
        } else {
            // With no free declarations, every implementation of the key needs a stub.
            freeImpls = group;
        }
        // Module routines pass no class, so their unmatched implementations stay unlinked.
        if (!stubClass) continue;
        // Implementations without declaration get a stub declaration in their class.
        auto* cls = static_cast<TClassItem*>(stubClass);
        for (TProcItem* impl : freeImpls) {
            auto* stub = cls->AddNew<TMethodItem>();
            stub->CopyBasics(*impl);
            stub->SetVisibility(scDefault);
            stub->SetStub(true);
            TProcItem::Link(stub, impl);
            // A stub class gets no message per method; its missing interface was reported once
            // already.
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
    std::unordered_map<std::string, std::vector<TProcItem*>> implsByClass;
    std::vector<std::string> classOrder;
    std::vector<TProcItem*> routines;
    module->ForEachChild([&](TCodeItem* child) {
        if (child->Kind() == ckMethodImpl) {
            auto* impl = static_cast<TMethodImplItem*>(child);
            // Implementations are grouped by their class reference in upper case. classOrder keeps
            // the order in which each class was first seen.
            std::string key = KeyOf(impl->RefBaseClass());
            auto& list = implsByClass[key];
            if (list.empty()) classOrder.push_back(key);
            list.push_back(impl);
        } else if (child->Kind() == ckProcedure) {
            routines.push_back(static_cast<TProcItem*>(child));
        }
    });
    // Records join the linking only from the Delphi 10 Win32 language mode on.
    const bool recordsHaveMethods = TPascalLanguage::LanguageMode() >= dlmDelphi10Win32;
    if (!implsByClass.empty()) {
        for (TTypeItem* type : module->Types()) {
            const TCodeItemKind k = type->Kind();
            if (!(k == ckClass || k == ckObject || k == ckHelper || k == ckRecordHelper ||
                  (k == ckRecord && recordsHaveMethods)))
                continue;
            auto* cls = static_cast<TClassItem*>(type);
            // A forward declaration has no methods; its full declaration takes the
            // implementations.
            if (cls->ForwardDecl()) continue;
            auto found = implsByClass.find(KeyOf(cls->QualifiedKeyName()));
            if (found == implsByClass.end() || found->second.empty()) continue;
            std::vector<TProcItem*> decls;
            cls->ForEachChild([&](TCodeItem* c) {
                if (c->Kind() == ckMethod) decls.push_back(static_cast<TProcItem*>(c));
            });
            LinkGroup(decls, found->second, cls);
            // Emptied so the stub pass skips these, and a later type with the same key finds
            // nothing.
            found->second.clear();
        }
        // Classes whose declaration is not in this module get a stub.
        for (const std::string& key : classOrder) {
            auto& impls = implsByClass[key];
            if (impls.empty()) continue;
            // The first implementation names the stub class and gives its message a position.
            auto* first = static_cast<TMethodImplItem*>(impls.front());
            auto* stub = module->AddNew<TClassItem>();
            stub->SetName(first->BaseClass());
            stub->SetQualifiedKey(first->RefBaseClass());
            stub->SetStub(true);
            stub->SetBadFormat(true);
            stub->SetVisibility(scPublic);
            Messages().AddMessage(Format("Class %s interface not found", first->BaseClass()),
                                  first->LineNr() + 1, 1, first->ItemStartPos());
            std::vector<TProcItem*> none;
            // Every implementation gets a stub method in the stub class.
            LinkGroup(none, impls, stub);
        }
    }
    // Module routines: those before the implementation part (or forward) are declarations.
    const int implLine = module->ImplLineNr();
    std::vector<TProcItem*> decls, impls;
    for (TProcItem* r : routines) {
        // Without an implementation line, no routine counts as declared before it. Then only
        // forward, non-external routines are declarations.
        const bool declaredBefore = implLine >= 0 && r->LineNr() < implLine;
        if (declaredBefore) r->SetVisibility(scPublic);
        if (declaredBefore || (r->HasDirective(pdForward) && !r->HasDirective(pdExternal)))
            decls.push_back(r);
        else
            impls.push_back(r);
    }
    // Linking needs both sides.
    if (!decls.empty() && !impls.empty()) LinkGroup(decls, impls, nullptr);
}

} // namespace wf
