/*
 * Tests Pascal class and module sorting: the options that pick sort modes, the member comparator,
 * the editor's default sort that rewrites declarations and reorders implementations, and the hint
 * check that reports unsorted classes. Most tests build a unit from text, sort it and compare the
 * result with an expected text. A refusal must throw and leave the text unchanged. Several tests
 * sort their result a second time and expect nothing to move.
 */
#include "common/exceptions.h"
#include "editing/framework/string_list.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/pascal_unit_fixture.h"
#include "editing/pascal/sorting/pascal_class_sorting.h"
#include "editing/pascal/sorting/sort_order.h"
#include "editing/pascal/sorting/sorting_hints.h"
#include "editing/pascal/sorting/sorting_messages.h"
#include "editing/pascal/sorting/sorting_options.h"
#include "editing/sync/edit_synchronizer.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "engine/model/messages_item.h"
#include "engine/model/module_item.h"
#include "engine/model/type_items.h"

#include <gtest/gtest.h>
#include <map>

namespace wf {
namespace {

// The fixture unit, with its sorting options under the name the sorting tests use.
struct Unit : testing::PascalUnit {
    // Tests set modes through this alias, and Sort follows them, as the moCode tests show.
    TPascalSortingOptions& options = sorting;
    using PascalUnit::PascalUnit;
    // Wraps DefaultSort in a TEditCommand scoped to the call and returns the whole unit text; a
    // refusal leaves as the exception DefaultSort throws, since nothing here catches it.
    std::string Sort(const std::string& name) {
        TEditCommand command(*editor);
        editor->DefaultSort(Class(name));
        return lines.Text();
    }
    // Member names in the order the comparator gives.
    std::vector<std::string> Order(const std::string& name, TMemberOrder mode,
                                   TDetailsSortOptions opts = {}) {
        auto& cls = Class(name);
        // Access methods are linked to their properties only when dsoAccessLast is set, since that
        // option's ordering reads those links.
        if (opts.Contains(dsoAccessLast)) LinkAccessMethods(static_cast<TClassItem&>(cls));
        auto members = SortableMembers(cls);
        SortMembers(members, mode, opts, true);
        std::vector<std::string> names;
        for (auto* m : members) names.push_back(m->Name());
        return names;
    }
};

// Wraps a class body as TFoo in the interface and puts an optional implementation text before
// end., with blank lines around each section.
std::string UnitText(const std::string& classBody, const std::string& impl = "") {
    return "unit U;\r\n\r\ninterface\r\n\r\ntype\r\n  TFoo = class\r\n" + classBody +
           "  end;\r\n\r\nimplementation\r\n\r\n" + impl + "end.\r\n";
}

using Names = std::vector<std::string>;

TEST(SortingOptions, DefaultsClampsAndBatchedNotifications) {
    TPascalSortingOptions o;
    EXPECT_EQ(o.ClassIntfSortMode(), moVisibilityKind);
    EXPECT_EQ(o.ClassImplSortMode(), moKind);
    EXPECT_EQ(o.ModuleIntfSortMode(), moName);
    EXPECT_EQ(o.ModuleImplSortMode(), moCode);
    EXPECT_EQ(o.SortingHints(), TQorSortingHints{shShowHints});
    EXPECT_EQ(o.UsesWrapWidth(), 80);

    std::vector<int> heard;
    TSortingOptionsObserver observer([&](int code) { heard.push_back(code); });
    o.SetUsesWrapWidth(5);
    // The width is clamped to 20 through 999: 5 becomes 20 and 5000 becomes 999, each a real
    // change that notifies once with code 1.
    EXPECT_EQ(o.UsesWrapWidth(), 20);
    o.SetUsesWrapWidth(5000);
    EXPECT_EQ(o.UsesWrapWidth(), 999);
    o.SetUsesWrapWidth(999); // no real change: no notification
    EXPECT_EQ(heard, (std::vector<int>{1, 1}));

    heard.clear();
    // Nested brackets defer notification, and the two changes made inside collapse into one.
    o.BeginUpdate();
    o.BeginUpdate();
    o.SetClassIntfSortMode(moName);
    o.SetForceSingleLineUses(true);
    o.EndUpdate();
    EXPECT_TRUE(heard.empty()) << "only the outermost EndUpdate notifies";
    o.EndUpdate();
    EXPECT_EQ(heard, (std::vector<int>{1}));
    o.BeginUpdate();
    o.EndUpdate();
    EXPECT_EQ(heard.size(), 1u) << "a bracket without changes stays quiet";

    // The store streams the properties by name.
    const TPropertyInfo* p = FindProperty(o, "ClassIntfSortOptions");
    ASSERT_NE(p, nullptr);
    // SetText takes the set in bracketed form with enum names.
    EXPECT_TRUE(p->SetText(o, "[dsoAccessLast,dsoMsgHandlersLast]"));
    EXPECT_TRUE(o.ClassIntfSortOptions().Contains(dsoMsgHandlersLast));
    EXPECT_EQ(&SortingOptions(2), static_cast<TSortingOptionsBase*>(&CSharpSortingOptions()));
    EXPECT_EQ(&SortingOptions(7), static_cast<TSortingOptionsBase*>(&PascalSortingOptions()));
}

TEST(SortComparator, ModesWeightsAndDetailOptions) {
    Unit u(UnitText("  private\r\n"
                    "    FValue: Integer;\r\n"
                    "    class var FCount: Integer;\r\n"
                    "    procedure Zap;\r\n"
                    "    function GetValue: Integer;\r\n"
                    "    procedure SetValue(V: Integer);\r\n"
                    "    procedure WMPaint(var M); message 15;\r\n"
                    "  public\r\n"
                    "    const Max = 3;\r\n"
                    "    constructor Create;\r\n"
                    "    destructor Destroy; override;\r\n"
                    "    procedure Apply;\r\n"
                    "    property Value: Integer read GetValue write SetValue;\r\n"));
    // Private comes before public; within each, constants, then fields, constructor, destructor,
    // other methods by name, and properties last.
    EXPECT_EQ(u.Order("TFoo", moVisibilityKind),
              (Names{"FValue", "FCount", "GetValue", "SetValue", "WMPaint", "Zap", "Max", "Create",
                     "Destroy", "Apply", "Value"}));
    // Visibility no longer splits the methods, so the public Apply comes before the private
    // GetValue by name.
    EXPECT_EQ(u.Order("TFoo", moKind),
              (Names{"Max", "FValue", "FCount", "Create", "Destroy", "Apply", "GetValue",
                     "SetValue", "WMPaint", "Zap", "Value"}))
        << "constants, instance fields, class fields, then methods by kind";
    EXPECT_EQ(u.Order("TFoo", moKind, {dsoAccessLast, dsoMsgHandlersLast}),
              (Names{"Max", "FValue", "FCount", "Create", "Destroy", "Apply", "Zap", "GetValue",
                     "SetValue", "WMPaint", "Value"}))
        << "access methods after the other methods (getter first), message handlers after them";
    // Pure name order, regardless of kind or visibility.
    EXPECT_EQ(u.Order("TFoo", moName),
              (Names{"Apply", "Create", "Destroy", "FCount", "FValue", "GetValue", "Max",
                     "SetValue", "Value", "WMPaint", "Zap"}));
}

TEST(SortComparator, AccessMethodsLinkAlikeInSmallAndLargeClasses) {
    // Accessors named in another case, one outside ASCII, a reader that a later property takes
    // over, and a field that is read but is no method; in a class small enough to be scanned and
    // in one large enough for its names to be grouped.
    for (const int count : {2, 80}) {
        std::string body = "    FX: Integer;\r\n"
                           "    function Get\xC3\x84: Integer;\r\n";
        // Each P<i> declares GetP<i> and SETP<i> but reads through getp<i> and writes through
        // SetP<i>, so the links must form across case differences.
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            body += "    function GetP" + n + ": Integer;\r\n    procedure SETP" + n +
                    "(V: Integer);\r\n    property P" + n + ": Integer read getp" + n +
                    " write SetP" + n + ";\r\n";
        }
        body += "    property X: Integer read FX;\r\n"
                "    property Umlaut: Integer read GET\xC3\xA4;\r\n"
                "    property Later: Integer read GetP0;\r\n";
        Unit u(UnitText(body));
        auto& cls = static_cast<TClassItem&>(u.Class("TFoo"));
        LinkAccessMethods(cls);
        std::map<std::string, std::string> links; // method -> "property reader|writer"
        cls.ForEachChild([&](TCodeItem* m) {
            if (const TPropertyLink* link = m->PropRef())
                links[m->Name()] =
                    link->Property->Name() + (link->IsWriter ? " writer" : " reader");
        });
        // Expected links are the getter and setter of each P<i>, 2 * count, plus the non-ASCII
        // getter; FX is a field and adds none. For count 2 that is 5.
        EXPECT_EQ(links.size(), size_t(2 * count + 1)) << count;
        EXPECT_EQ(links["GetP0"], "Later reader");
        EXPECT_EQ(links["SETP1"], "P1 writer");
        const std::string last = std::to_string(count - 1);
        EXPECT_EQ(links["GetP" + last], "P" + last + " reader");
        // The non-ASCII getter is linked although the property spells its name differently.
        EXPECT_EQ(links["Get\xC3\x84"], "Umlaut reader");
        EXPECT_EQ(links.count("FX"), 0u);
    }
}

TEST(SortComparator, UnlabelledFirstSectionStaysAheadInEveryMode) {
    Unit u(UnitText("    procedure Zeta;\r\n"
                    "    FFirst: Integer;\r\n"
                    "  public\r\n"
                    "    AAA: Integer;\r\n"
                    "    procedure Alpha;\r\n"));
    for (TMemberOrder mode : {moName, moVisibility, moKind, moVisibilityKind, moKindVisibility}) {
        Names order = u.Order("TFoo", mode);
        // Members before the first visibility keyword stay at the head in every mode, and inside
        // that group the field FFirst still comes before the method Zeta.
        EXPECT_EQ(Names(order.begin(), order.begin() + 2), (Names{"FFirst", "Zeta"}))
            << "mode " << EnumName(mode);
    }
}

TEST(SortComparator, OverloadsStayTogetherInAFixedOrder) {
    Unit u(UnitText("  public\r\n"
                    "    procedure Load(const S: string); overload;\r\n"
                    "    procedure Load(N: Integer); overload;\r\n"));
    auto members = SortableMembers(u.Class("TFoo"));
    ASSERT_EQ(members.size(), 2u);
    // The model's name comparison tells overloads apart by their parameter signatures, so the
    // order of two overloads does not depend on where they stood.
    TMemberComparator cmp(moName, {}, true);
    // Compare must be nonzero and antisymmetric: if the first sorts after the second, the second
    // sorts before the first.
    int ab = cmp.Compare(*members[0], *members[1]);
    EXPECT_NE(ab, 0);
    EXPECT_EQ(ab > 0, cmp.Compare(*members[1], *members[0]) < 0);
}

TEST(DefaultSort, RewritesSectionsAndOrdersImplementations) {
    Unit u(UnitText("  private\r\n"
                    "    procedure SetA(V: Integer);\r\n"
                    "    FA: Integer;\r\n"
                    "  public\r\n"
                    "    { Makes one }\r\n"
                    "    constructor Create;\r\n"
                    "  var\r\n"
                    "    FB: Integer;\r\n"
                    "    const C = 1;\r\n",
                    "procedure TFoo.SetA(V: Integer);\r\nbegin\r\nend;\r\n\r\n"
                    "constructor TFoo.Create;\r\nbegin\r\nend;\r\n\r\n"));
    // In private the field FA moves above SetA; in public the constant moves ahead of the var
    // block, the var keyword travels with FB, and the comment stays with Create. Create's body
    // moves ahead of SetA's.
    EXPECT_EQ(u.Sort("TFoo"),
              UnitText("  private\r\n"
                       "    FA: Integer;\r\n"
                       "    procedure SetA(V: Integer);\r\n"
                       "  public\r\n"
                       "    const C = 1;\r\n"
                       "  var\r\n"
                       "    FB: Integer;\r\n"
                       "    { Makes one }\r\n"
                       "    constructor Create;\r\n",
                       "constructor TFoo.Create;\r\nbegin\r\nend;\r\n\r\n"
                       "procedure TFoo.SetA(V: Integer);\r\nbegin\r\nend;\r\n\r\n"));
    // Sorting the result again changes nothing.
    Unit again(u.lines.Text());
    EXPECT_EQ(again.Sort("TFoo"), u.lines.Text());
}

// Every item's lines, in tree order.
std::string Positions(const TCodeItem& item) {
    // Each line lists the name, FirstLine, LineNr and EndLine, recursing into children, so equal
    // strings mean matching positions in the whole tree.
    std::string s = item.Name() + " " + std::to_string(item.FirstLine()) + " " +
                    std::to_string(item.LineNr()) + " " + std::to_string(item.EndLine()) + "\n";
    item.ForEachChild([&](TCodeItem* c) { s += Positions(*c); });
    return s;
}

// Sorting class after class in one batch writes the text that sorting them one by one writes
// and moves the model's lines, the markers and the edit result's lines the same way: with
// bodies that grow and shrink, implementations in another order than the classes, a record
// declared inside a method that moves, a class that is refused and a marker at the end.
TEST(DefaultSort, AllClassesInOneBatchAsOneByOne) {
    const std::string text =
        "unit U;\r\n\r\ninterface\r\n\r\ntype\r\n"
        "  TA = class\r\n    procedure B;\r\n    FX: Integer;\r\n    procedure A;\r\n  end;\r\n\r\n"
        "  TB = class\r\n  public\r\n    procedure D;\r\n  private\r\n    FY: Integer;\r\n"
        "  public\r\n    procedure C;\r\n  end;\r\n\r\n"
        "  TRefused = class\r\n    procedure F;\r\n    procedure E;\r\n  end;\r\n\r\n"
        "  TC = class\r\n  private\r\n    procedure H;\r\n    procedure G;\r\n  end;\r\n\r\n"
        "implementation\r\n\r\n"
        "procedure TC.H;\r\ntype\r\n  TLocal = record\r\n    Z: Integer;\r\n    Y: Integer;\r\n"
        "  end;\r\nbegin\r\nend;\r\n\r\n\r\nprocedure TC.G;\r\nbegin\r\nend;\r\n\r\n"
        "procedure TRefused.F;\r\nbegin\r\nend;\r\nconst K = 1;\r\nprocedure TRefused.E;\r\n"
        "begin\r\nend;\r\n\r\n"
        "procedure TA.B;\r\nbegin\r\nend;\r\nprocedure TA.A;\r\nbegin\r\nend;\r\n\r\n"
        "procedure TB.D;\r\nbegin\r\nend;\r\n\r\nprocedure TB.C;\r\nbegin\r\nend;\r\n\r\n"
        "end.\r\n";
    // Sorts every class-like type of a fresh unit, from last to first, either inside one batch or
    // one by one, and returns the text together with the model positions and where the end marker
    // landed.
    auto sortAll = [&](bool batch, std::string& positions, int& marker) {
        Unit u(text);
        // The marker sits on the last line, so every line-count change above it must move it.
        TLineMarker* end = u.editor->AddLineMarker(u.lines.Count() - 1);
        TEditCommand command(*u.editor);
        auto classes = TSortingHintsExtractor::ClassLikeTypes(*u.module);
        int refused = 0;
        if (batch) u.editor->BeginBatch();
        // Walks backwards; the i-- > 0 form stops after index 0 without the unsigned index
        // wrapping around.
        for (size_t i = classes.size(); i-- > 0;) {
            // TRefused has a constant between its implementations, which the refusal tests show is
            // refused. The exception is counted and the loop goes on with the next class.
            try {
                u.editor->DefaultSort(*classes[i]);
            } catch (const EVlmToolsException&) {
                ++refused;
            }
        }
        if (batch) u.editor->EndBatch();
        EXPECT_EQ(refused, 1);
        positions = Positions(*u.module);
        marker = end->Line();
        return u.lines.Text();
    };
    std::string positions, batchPositions;
    int marker = 0, batchMarker = 0;
    const std::string oneByOne = sortAll(false, positions, marker);
    // The text must change, or matching the two runs would show nothing.
    EXPECT_NE(oneByOne, text);
    EXPECT_EQ(sortAll(true, batchPositions, batchMarker), oneByOne);
    EXPECT_EQ(batchPositions, positions);
    EXPECT_EQ(batchMarker, marker);
}

TEST(DefaultSort, CodeOrderForBothListsLeavesTheClassAlone) {
    const std::string text = UnitText("  public\r\n    procedure B;\r\n    procedure A;\r\n",
                                      "procedure TFoo.B;\r\nbegin\r\nend;\r\n\r\n"
                                      "procedure TFoo.A;\r\nbegin\r\nend;\r\n\r\n");
    Unit u(text);
    u.options.SetClassIntfSortMode(moCode);
    u.options.SetClassImplSortMode(moCode);
    // With moCode for both lists nothing moves, although B stands before A.
    EXPECT_EQ(u.Sort("TFoo"), text);
}

TEST(DefaultSort, RefusalsLeaveTheSourceUnchanged) {
    struct Case {
        const char* name;
        std::string body;
        std::string message;
        std::string impl = "";
    };
    // twoImpls holds B's and A's bodies with a %s slot between them, which between fills with the
    // text that must block the move.
    const std::string twoImpls = "procedure TFoo.B;\r\nbegin\r\nend;\r\n\r\n%s"
                                 "procedure TFoo.A;\r\nbegin\r\nend;\r\n\r\n";
    auto between = [&](const std::string& text) {
        // Works on a copy, so twoImpls keeps its slot for the next case.
        return std::string(twoImpls).replace(twoImpls.find("%s"), 2, text);
    };
    const Case cases[] = {
        {"region ends after the class",
         "  {$REGION 'r'}\r\n  public\r\n    procedure B;\r\n    procedure A;\r\n",
         sortmsg::kIrregularRegions},
        {"nested type",
         "  public type\r\n    TInner = Integer;\r\n  public\r\n    procedure B;\r\n",
         sortmsg::kNestedTypes},
        {"two members on one line", "  public\r\n    procedure B; procedure A;\r\n", ""},
        {"stray comment after the members",
         "  public\r\n    procedure B;\r\n    procedure A;\r\n"
         "    // the end\r\n",
         ""},
        // The implementations move as one run: A would land above the constant it may use.
        {"constant between implementations", "  public\r\n    procedure B;\r\n    procedure A;\r\n",
         "Cannot sort TFoo: line 18 between its implementations holds other code or directives",
         between("const\r\n  K = 1;\r\n\r\n")},
        {"implementation under a condition", "  public\r\n    procedure B;\r\n    procedure A;\r\n",
         "Cannot sort TFoo: line 18 between its implementations holds other code or directives",
         between("{$IFDEF X}\r\n") + "{$ENDIF}\r\n"},
    };
    for (const Case& c : cases) {
        std::string text = UnitText(c.body, c.impl);
        // The region case needs {$ENDREGION} after the class's closing end;, which UnitText cannot
        // place, so the 8 characters of the first "  end;" plus its CRLF are replaced with that
        // line and the directive.
        if (std::string(c.name) == "region ends after the class")
            text = UnitText(c.body).replace(UnitText(c.body).find("  end;"), 8,
                                            "  end;\r\n  {$ENDREGION}\r\n");
        Unit u(text);
        try {
            u.Sort("TFoo");
            ADD_FAILURE() << c.name << ": no refusal";
        } catch (const EVlmToolsException& e) {
            // An empty message only demands some refusal; its text is not compared.
            if (!c.message.empty()) {
                EXPECT_EQ(std::string(e.what()), c.message) << c.name;
            }
        }
        // Whether or not the sort threw, the text must be exactly as built.
        EXPECT_EQ(u.lines.Text(), text) << c.name;
    }
}

TEST(DefaultSort, AFieldWithoutSemicolonMustStayLast) {
    auto text = [](const std::string& fields) {
        return "unit U;\r\ninterface\r\ntype\r\n  TRec = record\r\n" + fields +
               "  end;\r\nimplementation\r\nend.\r\n";
    };
    // A has no closing semicolon, so it must stay last; name order would put it before B, and so
    // the sort is refused.
    const std::string unsorted = text("    B: Integer;\r\n    A: Integer // last\r\n");
    Unit u(unsorted);
    u.options.SetClassIntfSortMode(moName);
    try {
        u.Sort("TRec");
        ADD_FAILURE() << "no refusal";
    } catch (const EVlmToolsException& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot sort TRec: a member without closing semicolon "
                                         "would no longer be the last (A)");
    }
    EXPECT_EQ(u.lines.Text(), unsorted);

    const std::string lastStays =
        text("    B: Integer;\r\n    A: Integer;\r\n    C: Integer { last }\r\n");
    Unit v(lastStays);
    v.options.SetClassIntfSortMode(moName);
    EXPECT_EQ(v.Sort("TRec"),
              text("    A: Integer;\r\n    B: Integer;\r\n    C: Integer { last }\r\n"))
        << "the unterminated field sorts last anyway";
}

TEST(DefaultSort, RegionsMoveAsBlocksWithTheirSection) {
    Unit u(UnitText("  public\r\n"
                    "    procedure B;\r\n"
                    "    {$REGION 'helpers'}\r\n"
                    "    procedure Y;\r\n"
                    "    procedure X;\r\n"
                    "    {$ENDREGION}\r\n"
                    "  private\r\n"
                    "    procedure A;\r\n"));
    u.options.SetClassImplSortMode(moCode);
    // The region keeps its members in written order and the public keyword it was under; B moves
    // behind the private A and gets a public keyword of its own, and a blank line follows the
    // region's block.
    EXPECT_EQ(u.Sort("TFoo"), UnitText("  public\r\n"
                                       "    {$REGION 'helpers'}\r\n"
                                       "    procedure Y;\r\n"
                                       "    procedure X;\r\n"
                                       "    {$ENDREGION}\r\n"
                                       "\r\n"
                                       "  private\r\n"
                                       "    procedure A;\r\n"
                                       "  public\r\n"
                                       "    procedure B;\r\n"))
        << "the region keeps the visibility it had";
}

TEST(DefaultSort, SortingInsideRegionsKeepsEveryLine) {
    struct Case {
        const char* name;
        std::string body, sorted; // sorted empty: the class is refused and stays as it was
    };
    const Case cases[] = {
        {"the section keyword stays outside the region",
         "  public\r\n    {$REGION 'r'}\r\n    procedure B;\r\n    procedure A;\r\n"
         "    {$ENDREGION}\r\n",
         "  public\r\n    {$REGION 'r'}\r\n    procedure A;\r\n    procedure B;\r\n"
         "    {$ENDREGION}\r\n"},
        {"a keyword inside the region stays inside",
         "  private\r\n    FX: Integer;\r\n    {$REGION 'r'}\r\n  public\r\n    procedure B;\r\n"
         "    procedure A;\r\n    {$ENDREGION}\r\n",
         "    {$REGION 'r'}\r\n  public\r\n    procedure A;\r\n    procedure B;\r\n"
         "    {$ENDREGION}\r\n\r\n  private\r\n    FX: Integer;\r\n"},
        {"a comment that belongs to no member",
         "  public\r\n    {$REGION 'r'}\r\n    procedure B;\r\n    procedure A;\r\n"
         "    // more to come\r\n    {$ENDREGION}\r\n",
         ""},
        {"members sharing a line inside the region",
         "  public\r\n    {$REGION 'r'}\r\n    procedure B; procedure A;\r\n    {$ENDREGION}\r\n",
         ""},
    };
    for (const Case& c : cases) {
        const std::string text = UnitText(c.body);
        Unit u(text);
        // SortInRegions lets members inside a region be reordered among themselves.
        u.options.SetSortInRegions(true);
        u.options.SetClassImplSortMode(moCode);
        if (c.sorted.empty()) {
            EXPECT_THROW(u.Sort("TFoo"), EVlmToolsException) << c.name;
            EXPECT_EQ(u.lines.Text(), text) << c.name;
            continue;
        }
        EXPECT_EQ(u.Sort("TFoo"), UnitText(c.sorted)) << c.name;
        Unit again(u.lines.Text());
        again.options.SetSortInRegions(true);
        again.options.SetClassImplSortMode(moCode);
        EXPECT_EQ(again.Sort("TFoo"), u.lines.Text()) << c.name << ": a second sort";
    }
}

TEST(DefaultSort, ModuleLevelOrdersInterfaceRoutinesAndTheirImplementations) {
    auto unit = [](const std::string& intf, const std::string& impl) {
        return "unit U;\r\n\r\ninterface\r\n\r\n" + intf + "\r\nimplementation\r\n\r\n" + impl +
               "end.\r\n";
    };
    const std::string bodies = "procedure Beta;\r\nbegin\r\nend;\r\n\r\n"
                               "procedure Alpha;\r\nbegin\r\nend;\r\n\r\n";
    const std::string sortedBodies = "procedure Alpha;\r\nbegin\r\nend;\r\n\r\n"
                                     "procedure Beta;\r\nbegin\r\nend;\r\n\r\n";
    struct Case {
        const char* name;
        TMemberOrder intfMode, implMode;
        std::string intf, expected; // expected empty: refused, the unit stays as it was
    };
    const std::string twoDecls = "procedure Beta;\r\nprocedure Alpha;\r\n";
    // By name for both lists, declarations and bodies are sorted and a blank line is put between
    // the declarations; moCode for the interface leaves the declarations and reorders only bodies;
    // a type between the declarations refuses the whole module sort.
    const Case cases[] = {
        {"both lists by name", moName, moName, twoDecls,
         unit("procedure Alpha;\r\n\r\nprocedure Beta;\r\n", sortedBodies)},
        {"implementations only", moCode, moName, twoDecls, unit(twoDecls, sortedBodies)},
        {"a type between the declarations", moName, moName,
         "procedure Beta;\r\ntype TX = Integer;\r\nprocedure Alpha;\r\n", ""},
    };
    for (const Case& c : cases) {
        const std::string text = unit(c.intf, bodies);
        Unit u(text);
        u.options.SetModuleIntfSortMode(c.intfMode);
        u.options.SetModuleImplSortMode(c.implMode);
        // DefaultSort is called with the module itself, so module-level routines are sorted rather
        // than one class.
        TEditCommand command(*u.editor);
        if (c.expected.empty()) {
            EXPECT_THROW(u.editor->DefaultSort(*u.module), EVlmToolsException) << c.name;
            EXPECT_EQ(u.lines.Text(), text) << c.name;
        } else {
            u.editor->DefaultSort(*u.module);
            EXPECT_EQ(u.lines.Text(), c.expected) << c.name;
        }
    }
}

TEST(CheckSorted, HintsNameTheClassAtItsLine) {
    Unit u("unit U;\r\ninterface\r\ntype\r\n"
           "  TGood = class\r\n  public\r\n    procedure A;\r\n    procedure B;\r\n  end;\r\n"
           "  TBad = class\r\n  public\r\n    procedure B;\r\n    procedure A;\r\n  end;\r\n"
           "  TRec = record\r\n    B: Integer;\r\n    A: Integer;\r\n  end;\r\n"
           "implementation\r\nend.\r\n");
    u.options.SetClassIntfSortMode(moName);
    TMessagesItem hints;
    TSortingHintsExtractor extractor(u.options);
    // TGood is in name order and the unsorted record TRec is not checked, leaving one hit.
    EXPECT_EQ(extractor.CheckSorted(*u.module, hints), 1) << "records only with shRecords";
    ASSERT_EQ(hints.MsgCount(), 1);
    EXPECT_EQ(hints.Messages(0).Text, "TBad is not sorted");
    // The hint's line is the 1-based line of "  TBad = class" in the text.
    EXPECT_EQ(hints.Messages(0).Line, 9);
    EXPECT_EQ(hints.Messages(0).Category, "Unsorted classes");

    // The new set replaces the defaults, so shShowHints is gone; the explicit check with true
    // still runs and finds both TBad and TRec.
    u.options.SetSortingHints({shRecords});
    TMessagesItem none;
    EXPECT_EQ(extractor.CheckSorted(*u.module, none), 0) << "hints are off without shShowHints";
    EXPECT_EQ(extractor.CheckSorted(*u.module, none, true), 2) << "an explicit check runs anyway";
}

} // namespace
} // namespace wf
