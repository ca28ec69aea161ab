/*
 * Collects what a details view shows for one unit: the units it uses, the units that use it
 * directly or through others, the cycles it takes part in, its errors, and a status line for each.
 * TTreeBuilder turns module lists into tree lines. It places each name once and makes a repeated
 * name point to its first line. BuildStructureGraph copies the uses relations of marked units into
 * a TStructureGraph and partitions it. BuildUnitCycleGraph first runs a TModuleCycleFinder from
 * the unit, then builds the graph from the units marked umInModuleCycle.
 */
#include "analysis/unit_details.h"

#include "analysis/cycle_finders.h"
#include "common/format.h"
#include "common/text.h"

#include <deque>

namespace wf {

std::string UnitRootLine(const TDependencyModule& unit) {
    if (!unit.Found()) return Format("%s (no source found)", unit.Name);
    return Format("%s in %s", unit.Name, unit.FileName);
}

namespace {

// Places each unit once; a unit met again refers to its first line.
class TTreeBuilder {
public:
    // The root counts as already placed, with line -1. A unit with the root's own name therefore
    // becomes a reference line with RefersTo -1, and Distinct subtracts one to leave the root out.
    TTreeBuilder(std::vector<TUnitTreeLine>& lines, const std::string& rootName) : lines_(lines) {
        placed_.Add(rootName);
        indexOf_.push_back({rootName, -1});
    }
    // True when the unit was placed for the first time.
    bool Place(const TDependencyModule& unit, bool isInterface, int level) {
        TUnitTreeLine line{unit.Name, isInterface, unit.Found(), level, -1};
        const bool first = placed_.Add(unit.Name);
        if (!first)
            line.RefersTo = FirstLine(unit.Name);
        else
            indexOf_.push_back({unit.Name, static_cast<int>(lines_.size())});
        lines_.push_back(std::move(line));
        return first;
    }
    // With the root plus A and B placed, and A met twice, this gives 2.
    size_t Distinct() const { return placed_.Count() - 1; }

private:
    int FirstLine(const std::string& name) const {
        for (const auto& [n, i] : indexOf_)
            if (SameText(n, name)) return i;
        return -1;
    }
    std::vector<TUnitTreeLine>& lines_;
    TNameList placed_;
    std::vector<std::pair<std::string, int>> indexOf_;
};

} // namespace

TUnitDetails CollectUnitDetails(TUnitDependencyAnalyzer& analyzer, TDependencyModule& unit,
                                const TUnitDetailOptions& options) {
    TUnitDetails d;
    d.RootLine = UnitRootLine(unit);

    TTreeBuilder uses(d.Uses, unit.Name);
    auto addUses = [&](const std::vector<TDependencyModule*>& used, bool isInterface) {
        for (TDependencyModule* u : used)
            if (u->Found() || !options.FoundUsesOnly) uses.Place(*u, isInterface, 1);
    };
    addUses(unit.InterfaceUnits, true);
    addUses(unit.ImplementationUnits, false);
    d.UsesStatus = Format(" Directly using %d units", static_cast<int>(d.Uses.size()));

    TTreeBuilder users(d.UsedBy, unit.Name);
    std::vector<TDependencyModule*> intfUsers, implUsers;
    analyzer.UsersOf(unit.Name, intfUsers, implUsers);
    std::deque<std::pair<TDependencyModule*, int>> indirect;
    // Direct users go in at level 1, and only first placements are queued at level 2 for the
    // indirect walk.
    for (TDependencyModule* u : intfUsers)
        if (users.Place(*u, true, 1)) indirect.push_back({u, 2});
    for (TDependencyModule* u : implUsers)
        if (users.Place(*u, false, 1)) indirect.push_back({u, 2});
    // The direct count includes reference lines, while the total comes from Distinct, which counts
    // each name once.
    const int direct = static_cast<int>(d.UsedBy.size());
    if (options.ShowIndirectRelations) {
        // Breadth first, so that each unit is placed at its shortest distance.
        while (!indirect.empty()) {
            // The pair is copied before pop_front, which would otherwise leave it dangling. For
            // example, if B uses the unit and C uses B, C shows at level 2. A unit met again, the
            // root included, gives a reference line and is not queued.
            auto [m, level] = indirect.front();
            indirect.pop_front();
            analyzer.UsersOf(m->Name, intfUsers, implUsers);
            for (TDependencyModule* u : intfUsers)
                if (users.Place(*u, true, level)) indirect.push_back({u, level + 1});
            for (TDependencyModule* u : implUsers)
                if (users.Place(*u, false, level)) indirect.push_back({u, level + 1});
        }
        d.UsedByStatus =
            Format(" Used by: direct %d; total %d", direct, static_cast<int>(users.Distinct()));
    } else {
        d.UsedByStatus = Format(" Directly used by: %d units", direct);
    }

    // The report finder runs from this unit only, and its cycles are copied into the details.
    TReportCycleFinder cycles(analyzer.UnitList());
    cycles.Run(unit);
    d.Cycles = cycles.Cycles;
    d.CyclesStatus = d.Cycles.empty() ? std::string("Cyclic uses relations")
                                      : Format("\"%s\" is participating in %d cycles", unit.Name,
                                               static_cast<int>(d.Cycles.size()));

    d.Errors = unit.Errors;
    d.ErrorsStatus = Format(" Errors: %d", static_cast<int>(d.Errors.size()));
    return d;
}

void BuildStructureGraph(const TUnitDependencyAnalyzer& analyzer, uint8_t mark,
                         TStructureGraph& graph) {
    graph.Clear();
    std::vector<std::pair<TNode*, TDependencyModule*>> nodes;
    // Only units whose Marks share a bit with `mark` become nodes. All nodes exist before any
    // dependency is added, and interface dependencies are added before implementation ones.
    for (const auto& m : analyzer.UnitList())
        if (m->Marks & mark) nodes.push_back({graph.AddNode(m->Name), m.get()});
    for (auto [node, m] : nodes)
        for (const auto& name : m->InterfaceUses) graph.AddDependency(node, name, dkInterface);
    for (auto [node, m] : nodes)
        for (const auto& name : m->ImplementationUses)
            graph.AddDependency(node, name, dkImplementation);
    graph.Partition();
}

void BuildUnitCycleGraph(TUnitDependencyAnalyzer& analyzer, TDependencyModule& unit,
                         TStructureGraph& graph) {
    TModuleCycleFinder finder(analyzer.UnitList());
    finder.Run(unit);
    BuildStructureGraph(analyzer, umInModuleCycle, graph);
}

} // namespace wf
