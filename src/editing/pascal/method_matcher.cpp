/*
 * Pairs method declarations with their implementations. The items are grouped by upper-cased class
 * and method name, in the order each group first appears. Inside a group, items pair first by
 * equal parameter signature; anything left over pairs by position, with a warning sent through the
 * message handler. The pairs are then reordered so that the declarations come in their given
 * order, followed by the implementations that found no declaration.
 */
#include "editing/pascal/method_matcher.h"

#include "common/exceptions.h"
#include "common/text.h"
#include "editing/pascal/generation/source_generation_messages.h"
#include "engine/model/proc_items.h"
#include "engine/tokens/param_list.h"

#include <algorithm>
#include <map>

namespace wf {

namespace {

// Every method kind without its own case is classed as mkcMethod.
TMethodKindClass KindClassOf(const TProcItem& item) {
    switch (item.MethodKind()) {
    case mkConstructor: return mkcConstructor;
    case mkDestructor: return mkcDestructor;
    case mkFunction: return mkcFunction;
    case mkOperator: return mkcOperator;
    case mkProcedure: return mkcProcedure;
    default: return mkcMethod;
    }
}

// The class a declaration or implementation belongs to.
std::string ClassNameOf(const TProcItem& item) {
    // For an implementation, a non-empty RefBaseClass is preferred over BaseClass.
    if (auto* impl = dynamic_cast<const TMethodImplItem*>(&item))
        return std::string(impl->RefBaseClass().empty() ? impl->BaseClass() : impl->RefBaseClass());
    const TCodeItem* parent = item.Parent();
    // A routine whose parent is the module or one of its sections gets an empty class name, so
    // standalone routines group under ".NAME".
    return parent && parent->Kind() != ckModule && parent->Kind() != ckModuleSection
               ? parent->Name()
               : std::string();
}

// The key is upper-cased so that grouping ignores case: class TFoo with method bar gives
// "TFOO.BAR".
std::string GroupKey(const TMethodKey& key) {
    return UpperCase(key.ClassName) + "." + UpperCase(key.MethodName);
}

} // namespace

TMethodKey TMethodMatcher::MakeKey(TProcItem& item) {
    TMethodKey key;
    key.MethodName = item.Name();
    key.ClassName = ClassNameOf(item);
    // The kind is appended as its integer value, so a function and a procedure with the same data
    // name get different key texts.
    key.KeyText = std::string(item.DataName()) + "+" + std::to_string(int(item.MethodKind()));
    key.Item = &item;
    key.KindClass = KindClassOf(item);
    key.Overload = item.HasDirective(pdOverload);
    return key;
}

// The signature is computed at most once per key and then cached in the key itself, which is why
// the key is not const.
const std::string& TMethodMatcher::SignatureOf(TMethodKey& key) const {
    if (key.HasSignature) return key.Signature;
    std::string sig;
    try {
        TParamList params(lanPascal);
        params.Parse(key.Item->Parameters());
        sig = withNames_ ? params.DeclarationText() : params.SignatureKey();
    } catch (const EAbort&) {
        sig = TProcItem::RawParamSignature(key.Item->Parameters());
    }
    // Operators also carry the result type and kind in their signature, so two operators with
    // equal parameters but different results do not match each other.
    if (key.KindClass == mkcOperator) sig = key.KeyText + "+" + sig;
    key.Signature = std::move(sig);
    key.HasSignature = true;
    return key.Signature;
}

void TMethodMatcher::Report(const char* message, const std::string& className) const {
    if (onMessage_) onMessage_(message, className);
}

void TMethodMatcher::MatchGroup(TMethodKeyList& decls, TMethodKeyList& impls,
                                TMethodMatchList& out) {
    if (decls.empty()) {
        for (TMethodKey& i : impls) out.push_back({nullptr, i.Item});
        return;
    }
    // With one declaration and at most one implementation, they are paired without comparing
    // signatures.
    if (decls.size() == 1 && impls.size() <= 1) {
        out.push_back({decls[0].Item, impls.empty() ? nullptr : impls[0].Item});
        return;
    }
    if (impls.empty()) {
        for (TMethodKey& d : decls) out.push_back({d.Item, nullptr});
        return;
    }
    const std::string& className = decls[0].ClassName;
    auto hasTwins = [&](TMethodKeyList& keys) {
        for (size_t a = 0; a < keys.size(); ++a)
            for (size_t b = a + 1; b < keys.size(); ++b)
                if (SameText(SignatureOf(keys[a]), SignatureOf(keys[b]))) return true;
        return false;
    };
    // Identical signatures are only reported; matching still goes on, and the twins pair by the
    // scans below.
    if (hasTwins(decls) || hasTwins(impls)) Report(genmsg::kIdenticalSignatures, className);

    std::vector<TProcItem*> pairedImpl(decls.size(), nullptr);
    std::vector<bool> implTaken(impls.size(), false);
    // Both scans run from the end. Example: with two declarations and two implementations all of
    // signature A, declaration 1 takes implementation 1 and declaration 0 takes implementation 0.
    for (size_t d = decls.size(); d-- > 0;) {
        for (size_t i = impls.size(); i-- > 0;) {
            if (implTaken[i] || !SameText(SignatureOf(decls[d]), SignatureOf(impls[i]))) continue;
            pairedImpl[d] = impls[i].Item;
            implTaken[i] = true;
            break;
        }
    }
    // What is left pairs in order; that is a guess, and the developer is told.
    std::vector<size_t> leftDecls, leftImpls;
    for (size_t d = 0; d < decls.size(); ++d)
        if (!pairedImpl[d]) leftDecls.push_back(d);
    for (size_t i = 0; i < impls.size(); ++i)
        if (!implTaken[i]) leftImpls.push_back(i);
    // Leftovers pair by position up to the shorter list. Any extra declarations stay null, and any
    // extra implementations are output as lone items.
    if (!leftDecls.empty() && !leftImpls.empty()) {
        Report(genmsg::kAmbiguousOverloads, className);
        for (size_t k = 0; k < leftDecls.size() && k < leftImpls.size(); ++k) {
            pairedImpl[leftDecls[k]] = impls[leftImpls[k]].Item;
            implTaken[leftImpls[k]] = true;
        }
    }
    for (size_t d = 0; d < decls.size(); ++d) out.push_back({decls[d].Item, pairedImpl[d]});
    for (size_t i = 0; i < impls.size(); ++i)
        if (!implTaken[i]) out.push_back({nullptr, impls[i].Item});
}

TMethodMatchList TMethodMatcher::Match(const std::vector<TProcItem*>& declarations,
                                       const std::vector<TProcItem*>& implementations) {
    // Groups in the order their first declaration (or implementation) comes.
    std::vector<std::string> order;
    std::map<std::string, std::pair<TMethodKeyList, TMethodKeyList>> groups;
    auto add = [&](TProcItem* item, bool isDecl) {
        TMethodKey key = MakeKey(*item);
        std::string g = GroupKey(key);
        // try_emplace creates a group only the first time its key is seen, and only that first
        // time records its position in order.
        auto [it, inserted] = groups.try_emplace(g);
        if (inserted) order.push_back(g);
        (isDecl ? it->second.first : it->second.second).push_back(std::move(key));
    };
    for (TProcItem* d : declarations) add(d, true);
    for (TProcItem* i : implementations) add(i, false);
    TMethodMatchList grouped;
    for (const std::string& g : order) MatchGroup(groups[g].first, groups[g].second, grouped);
    // Declarations first, in their given order; then the lone implementations in theirs.
    std::map<const TProcItem*, TProcItem*> implOf;
    std::map<const TProcItem*, bool> lone;
    // Each declaration appears exactly once in grouped, either paired or with a null
    // implementation, so implOf covers every declaration given.
    for (const TMethodMatch& m : grouped) {
        if (m.Declaration)
            implOf[m.Declaration] = m.Implementation;
        else
            lone[m.Implementation] = true;
    }
    TMethodMatchList out;
    // operator[] answers null for a declaration that has no implementation.
    for (TProcItem* d : declarations) out.push_back({d, implOf[d]});
    for (TProcItem* i : implementations)
        if (lone.count(i)) out.push_back({nullptr, i});
    return out;
}

} // namespace wf
