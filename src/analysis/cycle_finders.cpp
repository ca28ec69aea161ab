#include "analysis/cycle_finders.h"

#include <algorithm>
#include <unordered_map>

namespace wf {

namespace {

void ClearMarks(const TUnitDependencyList& units, uint8_t marks) {
    for (const auto& m : units) m->Marks &= static_cast<uint8_t>(~marks);
}

// The units a unit uses: its interface uses, then its implementation uses.
size_t UsedCount(const TDependencyModule& m) {
    return m.InterfaceUnits.size() + m.ImplementationUnits.size();
}

TDependencyModule* UsedAt(const TDependencyModule& m, size_t i) {
    return i < m.InterfaceUnits.size() ? m.InterfaceUnits[i]
                                       : m.ImplementationUnits[i - m.InterfaceUnits.size()];
}

} // namespace

// Tarjan's strongly connected components with an explicit stack: a unit is in a cycle when its
// component has more than one unit, or it uses itself.
void TGlobalCycleFinder::Run() {
    ClearMarks(units_, umInCycle);
    constexpr uint32_t kUnseen = UINT32_MAX;
    struct TState {
        uint32_t Index = kUnseen;
        uint32_t Low = 0;
        bool OnStack = false;
    };
    std::unordered_map<const TDependencyModule*, TState> state;
    state.reserve(units_.Count());
    struct TFrame {
        TDependencyModule* Unit;
        TState* State;
        size_t Next; // the next used unit to look at
    };
    std::vector<TFrame> frames;
    std::vector<TDependencyModule*> component;
    uint32_t nextIndex = 0;

    auto enter = [&](TDependencyModule* m) {
        TState& s = state[m];
        s.Index = s.Low = nextIndex++;
        s.OnStack = true;
        component.push_back(m);
        frames.push_back({m, &s, 0});
    };
    auto leave = [&] {
        TFrame done = frames.back();
        frames.pop_back();
        if (done.State->Low == done.State->Index) {
            size_t first = component.size();
            while (component[--first] != done.Unit) {
            }
            const bool cycle = component.size() - first > 1 || [&] {
                for (size_t i = 0; i < UsedCount(*done.Unit); ++i)
                    if (UsedAt(*done.Unit, i) == done.Unit) return true;
                return false;
            }();
            for (size_t i = first; i < component.size(); ++i) {
                state[component[i]].OnStack = false;
                if (cycle) component[i]->Marks |= umInCycle;
            }
            component.resize(first);
        }
        if (!frames.empty())
            frames.back().State->Low = std::min(frames.back().State->Low, done.State->Low);
    };

    int position = 0;
    for (const auto& u : units_) {
        if (++position % 10 == 0 && OnProgress) OnProgress(position);
        if (state[u.get()].Index != kUnseen) continue;
        enter(u.get());
        while (!frames.empty()) {
            TFrame& top = frames.back();
            if (top.Next == UsedCount(*top.Unit)) {
                leave();
                continue;
            }
            TDependencyModule* n = UsedAt(*top.Unit, top.Next++);
            TState& s = state[n];
            if (s.Index == kUnseen)
                enter(n); // invalidates `top`
            else if (s.OnStack)
                top.State->Low = std::min(top.State->Low, s.Index);
        }
    }
    if (OnProgress) OnProgress(position);
}

// A unit is marked when the search below it, in which every unit is entered once, comes back to
// the start; a unit met again counts only when it is the start itself.
bool TModuleCycleFinder::Run(TDependencyModule& unit) {
    ClearMarks(units_, umVisited | umInModuleCycle);
    struct TFrame {
        TDependencyModule* Unit;
        size_t Next;
        bool LeadsBack;
    };
    std::vector<TFrame> frames{{&unit, 0, false}};
    unit.Marks |= umVisited;
    bool result = false;
    while (!frames.empty()) {
        TFrame& top = frames.back();
        if (top.Next < UsedCount(*top.Unit)) {
            TDependencyModule* n = UsedAt(*top.Unit, top.Next++);
            if (n == &unit) {
                top.LeadsBack = true;
            } else if (!(n->Marks & umVisited)) {
                n->Marks |= umVisited;
                frames.push_back({n, 0, false});
            }
            continue;
        }
        const TFrame done = top;
        frames.pop_back();
        if (done.LeadsBack) done.Unit->Marks |= umInModuleCycle;
        if (frames.empty())
            result = done.LeadsBack;
        else if (done.LeadsBack)
            frames.back().LeadsBack = true;
    }
    return result;
}

// Depth first from the unit; each unit but the start is entered at most once, and the path holds
// the units entered with the clause that led to each.
void TModuleCycleFinder2::Run(TDependencyModule& unit) {
    ClearMarks(units_, umVisited);
    start_ = &unit;
    path_.clear();
    path_.push_back({&unit, true});
    std::vector<size_t> next{0}; // per path entry: the next used unit to look at
    while (!next.empty()) {
        TDependencyModule& m = *path_.back().Unit;
        size_t& i = next.back();
        if (i == UsedCount(m)) {
            next.pop_back();
            path_.pop_back();
            continue;
        }
        const bool isInterface = i < m.InterfaceUnits.size();
        TDependencyModule* n = UsedAt(m, i++);
        if (n->Marks & umVisited) continue;
        path_.push_back({n, isInterface});
        if (n == start_) {
            ReportCycle(path_);
            path_.pop_back();
        } else {
            n->Marks |= umVisited; // never cleared while backtracking: each unit is entered once
            next.push_back(0);
        }
    }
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
