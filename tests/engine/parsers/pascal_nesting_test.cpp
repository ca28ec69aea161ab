// Input nested deeper than any real unit: reading ends with an error at the first class or
// routine beyond the limit and keeps what came before, so that no walk over the model (printers,
// writers, the explorer tree) runs out of stack.
#include "common/format.h"
#include "parser_fixture.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace wf::test {
namespace {

constexpr int kLimit = TDelphiModuleExplorer::kMaxNesting;

// Each case nests `depth` items; the first starts on line 4 (1-based), each one a line below the
// one it is in.
struct TNestingCase {
    const char* name;
    std::string (*text)(int depth);
    const char* outermost;
};

std::string NestedTypes(const char* word, int depth) {
    std::string text = "unit U;\ninterface\ntype\n";
    for (int i = 0; i < depth; ++i) text += Format("  %sT%d = %s\n", i ? "type " : "", i, word);
    for (int i = 0; i < depth; ++i) text += "  end;\n";
    return text + "implementation\nend.\n";
}

std::string NestedClasses(int depth) {
    return NestedTypes("class", depth);
}

std::string NestedRecords(int depth) {
    return NestedTypes("record", depth);
}

std::string NestedRoutines(int depth) {
    std::string text = "unit U;\ninterface\nimplementation\n";
    for (int i = 0; i < depth; ++i) text += Format("procedure P%d;\n", i);
    for (int i = 0; i < depth; ++i) text += "begin\nend;\n";
    return text + "end.\n";
}

const TNestingCase kCases[] = {
    {"classes", NestedClasses, "T0"},
    {"records", NestedRecords, "T0"},
    {"routines", NestedRoutines, "P0"},
};

// How deep items nest below the module, and how many classes and routines there are.
struct TShape {
    int depth = 0, count = 0;
};

TShape Shape(const TModuleItem& module) {
    TShape shape;
    std::vector<std::pair<const TCodeItem*, int>> pending{{&module, 0}};
    while (!pending.empty()) {
        const auto [item, depth] = pending.back();
        pending.pop_back();
        shape.depth = std::max(shape.depth, depth);
        if (IsClassLikeItem(item) || IsRoutineItem(item)) ++shape.count;
        item->ForEachChild([&](TCodeItem* c) { pending.emplace_back(c, depth + 1); });
    }
    return shape;
}

TEST(PascalNesting, ItemsBeyondTheLimitEndTheReadingWithAnError) {
    for (const TNestingCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Parsed p = Parse(c.text(kLimit + 40));
        ASSERT_EQ(p.Errors(), 1);
        const TMessageDetails& m = p.Messages().Messages(0);
        EXPECT_EQ(m.Text.rfind("Nesting too deep", 0), 0u) << m.Text;
        EXPECT_EQ(m.Line, 4 + kLimit);
        EXPECT_EQ(m.Col, 1 + (c.text == NestedRoutines ? 0 : 7));
        // Routines cut off before their bodies hold no local routines: they are kept side by side.
        EXPECT_NE(p.Find(c.outermost), nullptr);
        EXPECT_EQ(Shape(p.Module()).count, kLimit);
    }
}

TEST(PascalNesting, ItemsAtTheLimitAreRead) {
    for (const TNestingCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Parsed p = Parse(c.text(kLimit));
        EXPECT_EQ(p.Errors(), 0);
        EXPECT_EQ(Shape(p.Module()).depth, kLimit);
        EXPECT_EQ(Shape(p.Module()).count, kLimit);
    }
}

// Regions are no items: those beyond the limit are left out, and reading goes on.
TEST(PascalNesting, RegionsBeyondTheLimitAreLeftOut) {
    const int depth = kLimit + 40;
    std::string text = "unit U;\ninterface\nimplementation\n";
    for (int i = 0; i < depth; ++i) text += Format("{$REGION 'R%d'}\n", i);
    text += "procedure P;\nbegin\nend;\n";
    for (int i = 0; i < depth; ++i) text += "{$ENDREGION}\n";
    text += "procedure Q;\nbegin\nend;\nend.\n";
    Parsed p = Parse(text);
    ASSERT_EQ(p.Errors(), 1);
    EXPECT_EQ(p.Messages().Messages(0).Text.rfind("Nesting too deep", 0), 0u);
    EXPECT_EQ(p.Messages().Messages(0).Line, 4 + kLimit);
    int regions = 0;
    for (const TSourceRegion* r = &p.Module().RootRegion(); r->ChildCount(); r = r->Child(0))
        ++regions;
    EXPECT_EQ(regions, kLimit);
    const TCodeItem* inner = p.Find("P");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->Region()->Name(), Format("R%d", kLimit - 1));
    const TCodeItem* after = p.Find("Q");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->Region(), &p.Module().RootRegion());
}

} // namespace
} // namespace wf::test
