#pragma once
// Which unit declares an identifier: what uses-clause completion asks, answered from the models
// of the module cache.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace wf {

class TModuleCache;
class TModuleItem;

class IUnitResolver {
public:
    virtual ~IUnitResolver() = default;
    // The unit whose interface declares the identifier; empty when none is known.
    virtual std::string UnitOf(const std::string& identifier) = 0;
    // Every unit whose interface declares the identifier, in the order they became known.
    virtual std::vector<std::string> UnitsOf(const std::string& identifier) {
        std::string unit = UnitOf(identifier);
        return unit.empty() ? std::vector<std::string>{} : std::vector<std::string>{unit};
    }
    // Whether the unit is known, and the identifiers its interface declares. False as well for a
    // unit that can be used without naming anything of it (initialization code, helpers), which
    // is never unused.
    virtual bool UnitSymbols(const std::string& unit, std::set<std::string>& upperNames) = 0;
};

// Over a set of unit models: the interface declarations of each (types, routines, constants,
// variables, enumeration values).
class TModelUnitResolver : public IUnitResolver {
public:
    // From `untilLine` on (0-based; -1 for none) only types are taken: after a syntax error the
    // model may hold another type's members as the unit's own routines and variables.
    void AddModule(const TModuleItem& module, int untilLine = -1);
    std::string UnitOf(const std::string& identifier) override;
    std::vector<std::string> UnitsOf(const std::string& identifier) override;
    bool UnitSymbols(const std::string& unit, std::set<std::string>& upperNames) override;

private:
    std::map<std::string, std::vector<std::string>> unitsOf_; // upper-cased name -> units
    std::map<std::string, std::set<std::string>> units_;      // upper-cased unit -> names
    std::set<std::string> usedUnnamed_;                       // initialization code or helpers
};

// Fills a model resolver from every module the cache holds (main thread).
void AddCachedModules(TModelUnitResolver& resolver, const TModuleCache& cache);

} // namespace wf
