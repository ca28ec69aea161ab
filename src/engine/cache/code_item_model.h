#pragma once
// The shared code model whose cross-module questions the cache answers: delegate types by name,
// the members a class inherits from other modules, and the module that declares a type.
//
// Delegate questions come from the parser, so from the refresh thread too; they are answered from
// the cache's delegate index under its lock. The other questions walk live models and are for
// the main thread.
#include "engine/model/code_item.h"
#include "engine/model/proc_items.h"
#include "engine/model/type_items.h"

#include <functional>

namespace wf {

class TQorModuleCache;

class TModCacheCodeItemModel : public TCodeItemModel {
public:
    explicit TModCacheCodeItemModel(TQorModuleCache& cache) : cache_(cache) {}

    std::unique_ptr<TDelegateItem> FindDelegate(std::string_view name,
                                                TSourceLanguageKind language) const override;
    // Every member of every ancestor found in the cache, nearest ancestor first.
    void InheritedMembers(const TClassItem& cls, TCodeItemList& list) const override;
    std::vector<std::string> DelegateNames(TSourceLanguageKind language) const override;
    std::string ModuleOfType(std::string_view typeName,
                             TSourceLanguageKind language) const override;

    // The ancestor methods that `method` (a method of `cls`) redeclares: all constructors for a
    // constructor, all destructors for a destructor, else the methods of the same name and
    // category. The walk stops at the first ancestor that has any.
    void InheritedMethods(const TClassItem& cls, const TProcItem& method,
                          TCodeItemList& list) const;

    // "Unit.TList<Integer>" becomes "TList<>": the form type names are matched in.
    static std::string NormalizedTypeName(std::string_view name);

private:
    // Visits the ancestors of `cls` in order until `visit` answers true or the chain ends (an
    // unknown or locked module, a name seen before).
    void WalkAncestors(const TClassItem& cls,
                       const std::function<bool(const TClassItem&)>& visit) const;

    TQorModuleCache& cache_;
};

} // namespace wf
