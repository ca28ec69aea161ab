#pragma once
// What the dependency window shows about the selected unit: its uses, its users, the cycles
// through it with their matrix, and its errors, each with its status text.
#include "analysis/dependency_analyzer.h"
#include "analysis/dsm.h"

#include <string>
#include <vector>

namespace wf {

struct TUnitTreeLine {
    std::string Name;
    bool Interface = true; // the kind of use that placed it
    bool Found = false;
    int Level = 1;     // 1 = child of the root line
    int RefersTo = -1; // index of the line where a unit met again was placed first
};

struct TUnitDetailOptions {
    bool FoundUsesOnly = false;         // leave out used units without a file
    bool ShowIndirectRelations = false; // the users tree lists indirect users as well
};

struct TUnitDetails {
    std::string RootLine; // "%s in %s" or "%s (no source found)"
    std::vector<TUnitTreeLine> Uses;
    std::string UsesStatus;
    std::vector<TUnitTreeLine> UsedBy;
    std::string UsedByStatus;
    std::vector<std::string> Cycles;
    std::string CyclesStatus;
    std::vector<std::string> Errors;
    std::string ErrorsStatus;
};

// The tab captions of the dependency window, in order.
inline constexpr const char* kUnitDetailTabs[] = {"&Uses", "Used &by", "&Cycles", "Cycles &DSM",
                                                  "&Errors"};

std::string UnitRootLine(const TDependencyModule& unit);
TUnitDetails CollectUnitDetails(TUnitDependencyAnalyzer& analyzer, TDependencyModule& unit,
                                const TUnitDetailOptions& options = {});

// The matrix of the units marked with `mark`, in the analyzer's order, partitioned: interface
// dependencies first, then implementation dependencies, between marked units only.
void BuildStructureGraph(const TUnitDependencyAnalyzer& analyzer, uint8_t mark,
                         TStructureGraph& graph);
// The matrix of the units in a cycle through `unit` (empty when there is none).
void BuildUnitCycleGraph(TUnitDependencyAnalyzer& analyzer, TDependencyModule& unit,
                         TStructureGraph& graph);

} // namespace wf
