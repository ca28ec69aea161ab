#include "analysis/cycle_finders.h"
#include "analysis/dependency_reports.h"
#include "analysis/dsm.h"
#include "analysis/dsm_render.h"
#include "analysis/unit_details.h"
#include "common/format.h"
#include "common/text_loading.h"
#include "temp_project.h"

#include <gtest/gtest.h>

#include <ranges>

namespace wf {
namespace {

using test::Names;
using test::TempProject;
using test::UnitText;

// App uses A and Solo; A uses B (interface), B uses A (implementation) and C; C uses C;
// D uses E, E uses D and B; Solo uses nothing.
class CycleProject : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = p_.Write("App.dpr", "program App;\nuses A, Solo, D;\nbegin end.\n");
        p_.Write("A.pas", UnitText("A", "B"));
        p_.Write("B.pas", UnitText("B", "C", "A"));
        p_.Write("C.pas", UnitText("C", "C"));
        p_.Write("D.pas", UnitText("D", "E"));
        p_.Write("E.pas", UnitText("E", "", "D, B"));
        p_.Write("Solo.pas", UnitText("Solo", ""));
        analyzer_.Project().SetRootFile(root_);
        analyzer_.Analyze();
    }
    TDependencyModule& Unit(const char* name) { return *analyzer_.FindUnit(name); }
    std::string Marked(uint8_t mark) {
        std::string s;
        for (const auto& m : analyzer_.UnitList())
            if (m->Marks & mark) s += (s.empty() ? "" : ",") + m->Name;
        return s;
    }

    TempProject p_;
    std::string root_;
    TUnitDependencyAnalyzer analyzer_;
};

TEST_F(CycleProject, GlobalSearchMarksEveryUnitInACycle) {
    int lastPosition = 0;
    analyzer_.OnProgress = [&](TUnitDependencyAnalyzer& a) {
        if (a.State() == asFindingCycles) lastPosition = a.ProgressCount();
    };
    analyzer_.FindCycles();
    EXPECT_TRUE(analyzer_.CyclesComputed());
    EXPECT_EQ(Marked(umInCycle), "A,B,C,D,E");
    EXPECT_EQ(lastPosition, 7);
    EXPECT_EQ(analyzer_.State(), asIdle);
}

TEST_F(CycleProject, CyclesThroughOneUnit) {
    TModuleCycleFinder finder(analyzer_.UnitList());
    EXPECT_TRUE(finder.Run(Unit("A")));
    EXPECT_EQ(Marked(umInModuleCycle), "A,B");
    EXPECT_TRUE(finder.Run(Unit("C")));
    EXPECT_EQ(Marked(umInModuleCycle), "C");
    EXPECT_FALSE(finder.Run(Unit("Solo")));
    EXPECT_EQ(Marked(umInModuleCycle), "");

    TReportCycleFinder paths(analyzer_.UnitList());
    paths.Run(Unit("A"));
    EXPECT_EQ(paths.Cycles, std::vector<std::string>{"A,B,A"});
    TReportCycleFinder dPaths(analyzer_.UnitList());
    dPaths.Run(Unit("D"));
    EXPECT_EQ(dPaths.Cycles, std::vector<std::string>{"D,E,D"});
}

TEST_F(CycleProject, CyclesReport) {
    const std::string expected = "Cycles for A (1)\nA,B,A\n\n"
                                 "Cycles for B (1)\nB,A,B\n\n"
                                 "Cycles for C (1)\nC,C\n\n"
                                 "Cycles for D (1)\nD,E,D\n\n"
                                 "Cycles for E (1)\nE,D,E\n\n";
    TCyclesReport report;
    report.Fill(analyzer_);
    EXPECT_EQ(report.Text(), expected);
    // Written as it is produced, to the same bytes.
    std::string file = p_.Path("cycles.txt"), error, written;
    ASSERT_TRUE(TCyclesReport().Generate(analyzer_, file, error)) << error;
    ASSERT_TRUE(ReadFileBytes(file, written, error)) << error;
    EXPECT_EQ(written, expected);
}

TEST_F(CycleProject, DetailsOfTheSelectedUnit) {
    TUnitDetails b = CollectUnitDetails(analyzer_, Unit("B"));
    EXPECT_EQ(b.RootLine, "B in " + p_.Path("B.pas"));
    EXPECT_EQ(Names(b.Uses | std::views::transform([](auto& l) { return l.Name; })), "C,A");
    EXPECT_TRUE(b.Uses[0].Interface);
    EXPECT_FALSE(b.Uses[1].Interface);
    EXPECT_EQ(b.UsesStatus, " Directly using 2 units");
    EXPECT_EQ(Names(b.UsedBy | std::views::transform([](auto& l) { return l.Name; })), "A,E");
    EXPECT_EQ(b.UsedByStatus, " Directly used by: 2 units");
    EXPECT_EQ(b.CyclesStatus, "\"B\" is participating in 1 cycles");
    EXPECT_EQ(b.ErrorsStatus, " Errors: 0");

    TUnitDetails indirect = CollectUnitDetails(analyzer_, Unit("B"), {false, true});
    // A and E directly; App and D through them.
    EXPECT_EQ(indirect.UsedByStatus, " Used by: direct 2; total 4");

    TUnitDetails app = CollectUnitDetails(analyzer_, Unit("App"), {true, false});
    EXPECT_EQ(app.UsesStatus, " Directly using 3 units");
    EXPECT_EQ(app.CyclesStatus, "Cyclic uses relations");
}

// A graph of units named U000000, U000001... by their uses: edges[i] lists the units that unit i
// uses in its interface, then those it uses in its implementation after a -1.
class UnitGraph {
public:
    explicit UnitGraph(const std::vector<std::vector<int>>& edges) {
        for (size_t i = 0; i < edges.size(); ++i) units_.Add(Format("U%06d", int(i)), "x.pas");
        for (size_t i = 0; i < edges.size(); ++i) {
            bool implementation = false;
            for (int e : edges[i]) {
                if (e < 0)
                    implementation = true;
                else
                    (implementation ? units_[i].ImplementationUnits : units_[i].InterfaceUnits)
                        .push_back(&units_[size_t(e)]);
            }
        }
    }
    // Each unit that the mark is set on, as its number.
    std::string Marked(uint8_t mark) const {
        std::string s;
        for (size_t i = 0; i < units_.Count(); ++i)
            if (units_[i].Marks & mark) s += (s.empty() ? "" : ",") + std::to_string(i);
        return s;
    }
    const TUnitDependencyList& Units() const { return units_; }

private:
    TUnitDependencyList units_;
};

// The units that can reach themselves, by a search from each: what "in a cycle" means.
std::string UnitsReachingThemselves(const std::vector<std::vector<int>>& edges) {
    std::string s;
    for (size_t start = 0; start < edges.size(); ++start) {
        std::vector<bool> seen(edges.size());
        std::vector<int> todo;
        for (int e : edges[start])
            if (e >= 0) todo.push_back(e);
        bool back = false;
        while (!todo.empty() && !back) {
            const int n = todo.back();
            todo.pop_back();
            if (size_t(n) == start) back = true;
            if (seen[size_t(n)]) continue;
            seen[size_t(n)] = true;
            for (int e : edges[size_t(n)])
                if (e >= 0) todo.push_back(e);
        }
        if (back) s += (s.empty() ? "" : ",") + std::to_string(start);
    }
    return s;
}

TEST(GlobalCycleFinder, MarksTheUnitsThatReachThemselves) {
    std::vector<std::vector<std::vector<int>>> graphs = {
        {},
        {{}},
        {{0}},                               // a unit that uses itself
        {{-1, 0}, {0}},                      // ... in its implementation
        {{1}, {2}, {}},                      // a chain
        {{1}, {-1, 0}, {1}},                 // a cycle of two and a unit that uses it
        {{1, 2}, {3}, {1}, {0}},             // two cycles through one unit
        {{1}, {2}, {0}, {4}, {5}, {3}, {2}}, // two cycles, one using the other
        {{1}, {2}, {3}, {1, -1, 4}, {4}},    // a cycle entered midway, a unit using itself
    };
    // And random ones, from sparse to dense.
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int g = 0; g < 200; ++g) {
        const size_t n = 1 + next() % 30;
        const uint32_t density = 1 + next() % 40;
        std::vector<std::vector<int>> edges(n);
        for (auto& e : edges)
            for (size_t j = 0; j < n; ++j) {
                if (next() % 400 < density) e.push_back(int(j));
                if (next() % 100 == 0) e.push_back(-1);
            }
        graphs.push_back(edges);
    }
    for (size_t g = 0; g < graphs.size(); ++g) {
        UnitGraph graph(graphs[g]);
        TGlobalCycleFinder(graph.Units()).Run();
        EXPECT_EQ(graph.Marked(umInCycle), UnitsReachingThemselves(graphs[g])) << "graph " << g;
    }
}

// Every search keeps its own stack: a project as deep as it is long does not exhaust the
// program's.
TEST(CycleFinders, ChainsLongerThanTheStackIsDeep) {
    const int n = 250000;
    std::vector<std::vector<int>> edges(static_cast<size_t>(n));
    for (int i = 0; i + 1 < n; ++i) edges[size_t(i)] = {i + 1};
    {
        UnitGraph chain(edges);
        TGlobalCycleFinder(chain.Units()).Run();
        EXPECT_EQ(chain.Marked(umInCycle), "");
    }
    edges.back() = {-1, 0};
    UnitGraph cycle(edges);
    TGlobalCycleFinder(cycle.Units()).Run();
    size_t inCycle = 0;
    for (const auto& m : cycle.Units()) inCycle += (m->Marks & umInCycle) ? 1 : 0;
    EXPECT_EQ(inCycle, size_t(n));

    EXPECT_TRUE(TModuleCycleFinder(cycle.Units()).Run(cycle.Units()[0]));
    TReportCycleFinder paths(cycle.Units());
    paths.Run(cycle.Units()[size_t(n) / 2]);
    ASSERT_EQ(paths.Cycles.size(), 1u);
    EXPECT_EQ(paths.Cycles[0].size(), size_t(n + 1) * 8 - 1);
}

TEST(StructureGraph, PartitionOrdersByLevelAndMarksCycleClosers) {
    // X uses Y, Y uses Z, Z uses Y (a cycle), W uses X, S uses S.
    TStructureGraph g;
    for (const char* name : {"Z", "Y", "X", "W", "S"}) g.AddNode(name);
    g.AddDependency(g.FindNode("X"), "y", dkInterface);
    TDependency* closer = g.AddDependency(g.FindNode("Y"), "Z", dkInterface);
    g.AddDependency(g.FindNode("Z"), "Y", dkImplementation);
    g.AddDependency(g.FindNode("W"), "X", dkImplementation);
    TDependency* self = g.AddDependency(g.FindNode("S"), "S", dkInterface);
    EXPECT_EQ(g.AddDependency(g.FindNode("W"), "Nobody", dkInterface), nullptr);
    g.Partition();

    std::string order;
    for (size_t i = 0; i < g.NodeCount(); ++i)
        order += g.Node(i).Name + std::to_string(g.Node(i).Level) + " ";
    // The search starts at Z, so Y's use of Z closes the cycle and Z ranks as a user of Y.
    EXPECT_EQ(order, "S1 W1 Z1 X2 Y3 ");
    EXPECT_TRUE(closer->WasReversed);
    EXPECT_FALSE(closer->Reversed);
    EXPECT_EQ(closer->Source()->Name, "Y"); // declared direction restored
    EXPECT_FALSE(self->Enabled);

    TDSMGrid grid(g);
    const int s = 1, z = 3, x = 4, y = 5;
    TDSMCell cell = grid.Cell(y, z); // column Y uses row Z
    EXPECT_EQ(cell.Text, "+");
    EXPECT_TRUE(cell.CycleCausing);
    EXPECT_EQ(cell.Background, 0xFFD700u);
    EXPECT_EQ(cell.Hint, "Y\r uses\rZ\r in the interface uses clause");
    EXPECT_EQ(grid.Cell(z, y).Text, "-");
    EXPECT_FALSE(grid.Cell(z, y).CycleCausing);
    EXPECT_EQ(grid.Cell(x, y).Text, "+");
    EXPECT_EQ(grid.Cell(y, x).Mark, TDSMCell::cmNone);
    EXPECT_EQ(grid.Cell(y, x).Background, 0xFFFFFFu);
    EXPECT_EQ(grid.Cell(y, y).Background, 0xE6E6FAu);
    EXPECT_TRUE(grid.Cell(s, s).Disabled);
    EXPECT_EQ(grid.RowHint(y), "Y dependencies");
    EXPECT_EQ(grid.ColumnHint(s), "S");
}

TEST_F(CycleProject, MatrixOfTheUnitsInCycles) {
    analyzer_.FindCycles();
    TStructureGraph all;
    BuildStructureGraph(analyzer_, umInCycle, all);
    EXPECT_EQ(all.NodeCount(), 5u);

    TStructureGraph g;
    BuildUnitCycleGraph(analyzer_, Unit("C"), g);
    ASSERT_EQ(g.NodeCount(), 1u);
    TDSMGrid grid(g);
    EXPECT_TRUE(grid.Cell(1, 1).Disabled);

    BuildUnitCycleGraph(analyzer_, Unit("A"), g);
    EXPECT_EQ(RenderDsmText(g), "        1 2 \n"
                                "1 A    |\\ ! \n"
                                "2 B    |+ \\ \n"
                                "Column uses row: + interface, - implementation; closing a "
                                "cycle: # interface, ! implementation; o uses itself\n");
    std::string html = RenderDsmHtml(g, "Cycles <A>");
    EXPECT_NE(html.find("<title>Cycles &lt;A&gt;</title>"), std::string::npos);
    EXPECT_NE(html.find("title=\"A&#10; uses&#10;B&#10; in the interface uses clause\""),
              std::string::npos);
    EXPECT_NE(html.find("title=\"B dependencies\""), std::string::npos);
    // The use that closes the cycle says which clause it is in, in the cell and its hint.
    EXPECT_NE(html.find("<td class=\"cycle impl\" style=\"background:#FFD700\" title=\"B&#10; "
                        "uses&#10;A&#10; in the implementation uses clause&#10; closes a cycle in "
                        "the implementation\">-</td>"),
              std::string::npos)
        << html;
    // Headers stay in view on a matrix larger than the window.
    for (const char* rule :
         {".dsm th.col { position: sticky; top: 0;", ".dsm th.row { position: sticky; left: 0;",
          ".dsm th.corner { position: sticky; top: 0; left: 0;"})
        EXPECT_NE(html.find(rule), std::string::npos) << rule;
    EXPECT_NE(html.find("<th class=\"corner\">"), std::string::npos);

    // An interface use that closes a cycle: B uses A in its interface as well.
    TStructureGraph both;
    TNode* a = both.AddNode("A");
    TNode* b = both.AddNode("B");
    both.AddDependency(a, "B", dkInterface);
    both.AddDependency(b, "A", dkInterface);
    both.Partition();
    EXPECT_NE(RenderDsmText(both).find('#'), std::string::npos) << RenderDsmText(both);
    EXPECT_NE(RenderDsmHtml(both, "x").find("class=\"cycle intf\""), std::string::npos);
}

} // namespace
} // namespace wf
