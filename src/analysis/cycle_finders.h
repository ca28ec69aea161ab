#pragma once
// Cycle searches over the analyzed units. All of them walk a unit's interface uses before its
// implementation uses, keep their own stack (a chain of units as long as the project is no
// deeper for them than a short one) and use the visited mark as scratch.
#include "analysis/dependency_module.h"

#include <functional>
#include <string>
#include <vector>

namespace wf {

// Marks every unit that lies in some cycle with umInCycle: one pass over the units and their uses
// that finds the strongly connected components; a unit is in a cycle when its component holds
// other units too, or when it uses itself.
class TGlobalCycleFinder {
public:
    explicit TGlobalCycleFinder(const TUnitDependencyList& units) : units_(units) {}
    // Called every tenth unit with the number of units done.
    std::function<void(int position)> OnProgress;
    void Run();

private:
    const TUnitDependencyList& units_;
};

// Marks with umInModuleCycle the units that lie in a cycle through one unit (the unit included).
class TModuleCycleFinder {
public:
    explicit TModuleCycleFinder(const TUnitDependencyList& units) : units_(units) {}
    // True when the unit is in a cycle.
    bool Run(TDependencyModule& unit);

private:
    const TUnitDependencyList& units_;
};

struct TCyclePathEntry {
    TDependencyModule* Unit;
    bool Interface; // reached through an interface uses clause
};

// Enumerates cycle paths through one unit. Each unit is entered at most once per run, so only
// the cycles found along those first entries are reported.
class TModuleCycleFinder2 {
public:
    explicit TModuleCycleFinder2(const TUnitDependencyList& units) : units_(units) {}
    virtual ~TModuleCycleFinder2() = default;
    void Run(TDependencyModule& unit);

protected:
    // The path starts and ends with the unit.
    virtual void ReportCycle(const std::vector<TCyclePathEntry>& path) = 0;

private:
    const TUnitDependencyList& units_;
    TDependencyModule* start_ = nullptr;
    std::vector<TCyclePathEntry> path_;
};

// Collects the cycle paths as texts: the unit names joined by "," (start first and last).
class TReportCycleFinder : public TModuleCycleFinder2 {
public:
    using TModuleCycleFinder2::TModuleCycleFinder2;
    std::vector<std::string> Cycles;
    static std::string CycleText(const std::vector<TCyclePathEntry>& path);

protected:
    void ReportCycle(const std::vector<TCyclePathEntry>& path) override;
};

} // namespace wf
