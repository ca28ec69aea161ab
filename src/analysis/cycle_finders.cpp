#include "analysis/cycle_finders.h"

namespace wf {

namespace {

void ClearMarks(const TUnitDependencyList& units, uint8_t marks) {
    for (const auto& m : units) m->Marks &= static_cast<uint8_t>(~marks);
}

} // namespace

// The result is true when `m` leads back to the start. A unit met again in the same pass counts
// only when it is the start itself; marks of earlier passes are not reused.
bool TGlobalCycleFinder::Visit(TDependencyModule& m, bool root, uint8_t mark) {
    bool result = !root && &m == start_;
    if (m.Marks & umVisited) return result;
    m.Marks |= umVisited;
    for (TDependencyModule* n : m.InterfaceUnits) result = Visit(*n, false, mark) || result;
    for (TDependencyModule* n : m.ImplementationUnits) result = Visit(*n, false, mark) || result;
    if (result) m.Marks |= mark;
    return result;
}

void TGlobalCycleFinder::Run() {
    ClearMarks(units_, umInCycle);
    int position = 0;
    for (const auto& u : units_) {
        if (++position % 10 == 0 && OnProgress) OnProgress(position);
        if (u->Marks & umInCycle) continue;
        ClearMarks(units_, umVisited);
        start_ = u.get();
        Visit(*u, true, umInCycle);
    }
    if (OnProgress) OnProgress(position);
}

bool TModuleCycleFinder::Run(TDependencyModule& unit) {
    ClearMarks(units_, umVisited | umInModuleCycle);
    TGlobalCycleFinder walker(units_);
    walker.start_ = &unit;
    return walker.Visit(unit, true, umInModuleCycle);
}

void TModuleCycleFinder2::Run(TDependencyModule& unit) {
    ClearMarks(units_, umVisited);
    start_ = &unit;
    path_.clear();
    path_.reserve(units_.Count() + 1);
    path_.push_back({&unit, true});
    Expand(unit);
}

void TModuleCycleFinder2::Expand(TDependencyModule& m) {
    for (TDependencyModule* n : m.InterfaceUnits) Step(*n, true);
    for (TDependencyModule* n : m.ImplementationUnits) Step(*n, false);
}

void TModuleCycleFinder2::Step(TDependencyModule& n, bool isInterface) {
    if (n.Marks & umVisited) return;
    path_.push_back({&n, isInterface});
    if (&n == start_) {
        ReportCycle(path_);
    } else {
        n.Marks |= umVisited; // never cleared while backtracking: each unit is entered once
        Expand(n);
    }
    path_.pop_back();
}

std::string TReportCycleFinder::CycleText(const std::vector<TCyclePathEntry>& path) {
    std::string s;
    for (const auto& e : path) {
        if (!s.empty()) s += ',';
        s += e.Unit->Name;
    }
    return s;
}

void TReportCycleFinder::ReportCycle(const std::vector<TCyclePathEntry>& path) {
    Cycles.push_back(CycleText(path));
}

} // namespace wf
