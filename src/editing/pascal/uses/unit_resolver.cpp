#include "editing/pascal/uses/unit_resolver.h"

#include "common/text.h"
#include "engine/cache/module_cache.h"
#include "engine/model/module_item.h"

namespace wf {

void TModelUnitResolver::AddModule(const TModuleItem& module, int untilLine) {
    if (module.Name().empty() || module.ModuleType() != mtUnit) return;
    const std::string unit = UpperCase(module.Name());
    // A unit may be used without any of its names in the code: for what it does when loaded
    // (initialization code) or for the helpers it brings into scope. Such a unit never counts as
    // unused, so its symbols are not offered for that question.
    bool usedUnnamed = false;
    module.ForEachChild([&](TCodeItem* c) {
        if (c->Kind() == ckModuleSection &&
            static_cast<TModuleSectionItem*>(c)->Section() >= msInitialization)
            usedUnnamed = true;
        if (InKinds(Kinds(ckHelper, ckRecordHelper), c->Kind())) usedUnnamed = true;
    });
    if (usedUnnamed) usedUnnamed_.insert(unit);
    std::set<std::string>& names = units_[unit];
    const int impl = module.ImplLineNr() >= 0 ? module.ImplLineNr() : INT32_MAX;
    const int reliable = untilLine >= 0 ? untilLine : INT32_MAX;
    auto add = [&](const TCodeItem& item) {
        if (item.Name().empty()) return;
        std::string upper = UpperCase(item.Name());
        if (!names.insert(upper).second) return; // overloads name the unit once
        unitsOf_[std::move(upper)].push_back(module.Name());
    };
    module.ForEachChild([&](TCodeItem* c) {
        if (c->LineNr() < 0 || c->LineNr() >= impl) return;
        // Past the error only types count: routines, variables and properties there may be
        // members of a type the parser did not understand.
        if (c->LineNr() >= reliable &&
            !InKinds(kTypeKinds | kDelegateKinds | Kinds(ckEnum), c->Kind()))
            return;
        if (InKinds(Kinds(ckUses, ckModuleSection, ckCodeSection, ckVisibility, ckVlmTag),
                    c->Kind()))
            return;
        add(*c);
        if (c->Kind() == ckEnum) c->ForEachChild([&](TCodeItem* v) { add(*v); });
    });
}

std::string TModelUnitResolver::UnitOf(const std::string& identifier) {
    auto it = unitsOf_.find(UpperCase(identifier));
    return it == unitsOf_.end() ? std::string() : it->second.front();
}

std::vector<std::string> TModelUnitResolver::UnitsOf(const std::string& identifier) {
    auto it = unitsOf_.find(UpperCase(identifier));
    return it == unitsOf_.end() ? std::vector<std::string>{} : it->second;
}

bool TModelUnitResolver::UnitSymbols(const std::string& unit, std::set<std::string>& upperNames) {
    auto it = units_.find(UpperCase(unit));
    if (it == units_.end() || usedUnnamed_.count(it->first)) return false;
    upperNames = it->second;
    return true;
}

void AddCachedModules(TModelUnitResolver& resolver, const TModuleCache& cache) {
    for (const TModuleInfo* info : cache.Modules())
        if (const TModuleItem* model = info->Model()) resolver.AddModule(*model);
}

} // namespace wf
