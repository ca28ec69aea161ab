/*
 * Tests the explorer model, which turns a parsed Pascal unit into an outline tree, a member list
 * and a JSON document. ExplorerFixture builds the model for one display mode, loads unit text and
 * renders the tree as lines indented two spaces per level. The cases cover ordering per display
 * mode, inheritance cycles, where descendants are placed, very deep chains, user state kept across
 * reparses, broken input, the JSON and streamed JSON forms, persisted options and editor commands.
 */
#include "explorer/class_tree_builder.h"
#include "explorer/explorer_commands.h"
#include "explorer/view_json.h"
#include "explorer_fixture.h"
#include "settings/config_store.h"
#include "settings/stores.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <sstream>

namespace wf::testing {
namespace {

const char* kUnit = R"(unit U;
interface
type
  TZeta = class(TComponent)
  public
    type
      TInner = class(TZeta)
      end;
  end;
  IAlpha = interface
  end;
  TAlpha = class(TZeta, IAlpha)
  end;
  TBeta = class(TComponent)
  end;
implementation
end.
)";

TEST(ExplorerTree, DisplayModes) {
    // Each case pairs a display mode and whether nested names are qualified with the full outline
    // that mode must produce.
    struct Case {
        TContentsDisplayMode mode;
        bool qualify;
        const char* outline;
    } cases[] = {
        {dmCode, false,
         "TZeta\n  TInner\nIAlpha\nTAlpha\n  IAlpha\nTBeta\nModule\nModule Search\n"},
        {dmSorted, false,
         "IAlpha\nTAlpha\n  IAlpha\nTBeta\nTZeta\n  TInner\nModule\nModule Search\n"},
        // Ancestors outside the unit head their descendants; nested names are qualified.
        {dmHierarchy, true,
         "IInterface\n  IAlpha\nTComponent\n  TBeta\n  TZeta\n    TAlpha\n      IAlpha\n"
         "    TZeta.TInner\nModule\nModule Search\n"},
    };
    // Every mode gets a fresh fixture. Contained regions and module sub-items are turned off, so
    // each outline ends in only the "Module" and "Module Search" nodes.
    for (const Case& c : cases) {
        ExplorerFixture f(c.mode);
        f.state.SetShowContainedRegions(false);
        f.options.SetModuleSubItems({});
        // Only the hierarchy case qualifies nested classes, so only there does TInner appear as
        // TZeta.TInner.
        if (c.qualify) f.options.SetClassesDisplayOptions({cdQualifyNestedClasses});
        f.Load(kUnit);
        EXPECT_EQ(f.Outline(), c.outline) << "mode " << c.mode;
    }
}

TEST(ExplorerTree, InheritanceCyclesAreReportedNotFollowed) {
    ExplorerFixture f(dmHierarchy);
    // With ancestors hidden, no TObject root appears. The two types of the A/B cycle are listed
    // after C, and one error node reports the cycle.
    f.state.SetShowAncestors(false);
    f.options.SetModuleSubItems({});
    f.Load("unit U; interface type A = class(B) end; B = class(A) end; C = class end; "
           "implementation end.");
    EXPECT_EQ(f.Outline(), "C\nA\nB\nModule\nDisplay Errors (1)\nModule Search\n");
    EXPECT_EQ(f.explorer->DisplayErrors().Messages(0).Text, kRecursiveInheritanceMessage);

    // One type in a cycle with itself is shown without an error.
    f.Load("unit U; interface type A = class(A) end; implementation end.");
    EXPECT_EQ(f.Outline(), "A\nModule\nModule Search\n");
}

TEST(ExplorerTree, DescendantsHangUnderTheDeclarationOfTheirAncestor) {
    struct Case {
        const char* name;
        const char* types;
        const char* outline;
    } cases[] = {
        // The forward declaration sorts before the full one's ancestor, so it is placed first.
        {"under the full declaration, not the forward one",
         "TBase = class; TCore = class end; TBase = class(TCore) end; TLeaf = class(TBase) end;",
         "TObject\n  TBase\n  TCore\n    TBase\n      TLeaf\n"},
        // A generic type and a plain one of the same name are different types.
        {"generic types by their number of parameters",
         "TStack = class end; TStack<T> = class end; TStackE<T> = class(TStack<T>) end; "
         "TPlain = class(TStack) end; TPair<K, V> = class end; "
         "TMap<K: class, constructor; V> = class(TPair<K, V>) end; "
         "TInts = class(TPair<Integer, Integer>) end;",
         "TObject\n  TPair<K, V>\n    TInts\n    TMap<K: class, constructor; V>\n  TStack\n"
         "    TPlain\n  TStack<T>\n    TStackE<T>\n"},
    };
    for (const Case& c : cases) {
        ExplorerFixture f(dmHierarchy);
        // Interface support is hidden so that the outlines hold only class lines.
        f.state.SetShowInterfaceSupport(false);
        f.options.SetModuleSubItems({});
        f.Load(std::string("unit U; interface type ") + c.types + " implementation end.");
        EXPECT_EQ(f.Outline(), std::string(c.outline) + "Module\nModule Search\n") << c.name;
    }
}

// An inheritance chain as long as the unit makes a tree as deep: built, walked and freed without
// a stack frame per level.
TEST(ExplorerTree, InheritanceChainsAsDeepAsTheUnit) {
    // There are 100000 classes, each derived from the one before, so the expected tree is 100000
    // levels deep.
    const int n = 100000;
    std::string text = "unit U; interface type T0 = class end;";
    for (int i = 1; i < n; ++i)
        text += "\nT" + std::to_string(i) + " = class(T" + std::to_string(i - 1) + ") end;";
    ExplorerFixture f(dmHierarchy);
    f.state.SetShowAncestors(false);
    f.options.SetModuleSubItems({});
    f.Load(text + " implementation end.");
    int depth = 0;
    const TExplorerNode* last = nullptr;
    // The walk must reach T0, T1, T2 and so on in order, each with the previous one as its parent.
    // A pre-order walk that matches one name at a time proves the depth, and the nesting, without
    // recursion in the test.
    f.explorer->Tree().ForEach([&](TExplorerNode& node) {
        if (node.Text == "T" + std::to_string(depth)) {
            EXPECT_EQ(node.Parent, last) << node.Text;
            last = &node;
            ++depth;
        }
        return true;
    });
    EXPECT_EQ(depth, n);
    // With ancestors hidden and sub-items empty, the only roots are T0 and the two module nodes.
    EXPECT_EQ(f.explorer->Tree().Roots().size(), 3u); // T0, Module, Module Search
    // As JSON (the language server's view, `explore --json`) the chain stops at a depth that
    // editors decode, and says so; both forms remain one document.
    const nlohmann::ordered_json whole = ExplorerJson(*f.explorer);
    // This follows the first child from the first root until a node has no children, counting the
    // levels of the JSON tree.
    const nlohmann::ordered_json* node = &whole["tree"][0];
    int levels = 1;
    while (!(*node)["children"].empty()) {
        node = &(*node)["children"][0];
        ++levels;
    }
    // The JSON tree is cut at kTreeLevelsInJson levels. The last node kept is T(kTreeLevelsInJson
    // - 1), and it carries the deeperLevelsLeftOut flag.
    EXPECT_EQ(levels, kTreeLevelsInJson);
    EXPECT_EQ((*node)["text"], "T" + std::to_string(kTreeLevelsInJson - 1));
    EXPECT_EQ((*node)["deeperLevelsLeftOut"], true);
    // With an empty head object, the streamed writer must print exactly what dump(2) prints for
    // the built document.
    std::ostringstream streamed;
    WriteExplorerJson(streamed, *f.explorer, nlohmann::ordered_json::object());
    EXPECT_EQ(streamed.str(), whole.dump(2));
}

TEST(ExplorerTree, ExpansionSelectionAndTopItemSurviveAReparse) {
    ExplorerFixture f(dmCode);
    f.Load(kUnit);
    TExplorerNode* zeta = f.Node("TZeta");
    ASSERT_TRUE(zeta);
    EXPECT_TRUE(zeta->Expanded); // new nodes come expanded
    // Collapsing TZeta, selecting TAlpha and setting the top item create the state that must come
    // back after the reload.
    zeta->Expanded = false;
    f.explorer->SelectNode(f.Node("TAlpha"));
    f.explorer->Tree().TopItem = f.Node("IAlpha");

    // The same text again changes nothing the user sees.
    f.Load(kUnit);
    EXPECT_FALSE(f.Node("TZeta")->Expanded);
    // TAlpha was never collapsed, so it stays expanded, as new nodes are.
    EXPECT_TRUE(f.Node("TAlpha")->Expanded);
    EXPECT_EQ(f.explorer->Tree().Selected, f.Node("TAlpha"));
    EXPECT_EQ(f.explorer->Tree().TopItem, f.Node("IAlpha"));

    // A class and an interface of one name keep their own state: the key holds the image.
    std::string twins = std::string(kUnit);
    // This swaps TBeta for an interface also named TAlpha. Its method gives it children, so its
    // expanded flag matters.
    twins.replace(twins.find("TBeta = class(TComponent)\n  end;"),
                  std::string("TBeta = class(TComponent)\n  end;").size(),
                  "TAlpha = interface procedure X; end;");
    f.Load(twins);
    TExplorerNode* cls = nullptr;
    TExplorerNode* intf = nullptr;
    f.explorer->Tree().ForEach([&](TExplorerNode& n) {
        // The node with ImageIndex 7 is taken as the class, and any other TAlpha node as the
        // interface.
        if (n.Text == "TAlpha") (n.ImageIndex == 7 ? cls : intf) = &n;
        return true;
    });
    ASSERT_TRUE(cls && intf);
    cls->Expanded = false;
    f.Load(twins);
    f.explorer->Tree().ForEach([&](TExplorerNode& n) {
        if (n.Text == "TAlpha" && n.HasChildren()) {
            // After the reload, only the collapsed node of the pair stays collapsed. The interface
            // twin stays expanded, so the two keep separate state.
            EXPECT_EQ(n.Expanded, n.ImageIndex != 7) << n.ImageIndex;
        }
        return true;
    });
}

TEST(ExplorerTree, BadInputStillGetsATreeAndItsMessages) {
    ExplorerFixture f(dmCode);
    // The parameter list is never closed and the unit has no final end, yet the outline still has
    // a Module node and a parsing error node.
    f.Load("unit U; interface type TA = class procedure X( end; implementation");
    EXPECT_NE(f.Outline().find("Module\n"), std::string::npos);
    EXPECT_NE(f.Outline().find("Parsing"), std::string::npos);

    // Even empty text still yields a Module node.
    f.Load("");
    EXPECT_NE(f.Outline().find("Module\n"), std::string::npos);

    // No model at all: only the parser messages.
    TMessagesItem messages;
    messages.AddRawMessage("cannot parse", 1, msError, 1);
    // With a null module, Refresh builds only the error node. Selecting that node lists its
    // messages as member rows.
    f.explorer->Refresh(nullptr, &messages);
    EXPECT_EQ(f.Outline(), "Parsing Errors (1)\n");
    f.explorer->SelectNode(f.Node("Parsing Errors (1)"));
    EXPECT_EQ(f.Rows(), "cannot parse\n");
}

TEST(ExplorerTree, JsonCarriesNodesRowsAndSelection) {
    ExplorerFixture f(dmCode);
    f.Load(kUnit);
    f.explorer->SelectNode(f.Node("TZeta"));
    auto j = ExplorerJson(*f.explorer);
    EXPECT_EQ(j["mode"], "code");
    EXPECT_EQ(j["tree"][0]["text"], "TZeta");
    EXPECT_EQ(j["tree"][0]["kind"], "class");
    EXPECT_EQ(j["tree"][0]["line"], 4);
    EXPECT_EQ(j["tree"][0]["selected"], true);
    // The selected TZeta has one member row, the declaration of TInner.
    EXPECT_EQ(j["members"]["rows"][0]["kind"], "class");
    EXPECT_EQ(j["members"]["rows"][0]["text"], "TInner = class(TZeta)");
}

// The streamed form must be the document, byte for byte: with and without a selection, with
// empty and nested children, with rows and without.
TEST(ExplorerTree, StreamedJsonIsTheDocumentLaidOut) {
    ExplorerFixture f(dmCode);
    f.Load(kUnit);
    // The first pass runs with nothing selected. The selections of the later passes are made on
    // the same model, so TZeta is still selected when Module is chosen.
    for (const char* node : {"", "TZeta", "Module"}) {
        if (*node) f.explorer->SelectNode(f.Node(node));
        nlohmann::ordered_json whole;
        whole["file"] = "u.pas";
        // ordered_json keeps "file" ahead of the merged keys, matching the head object that the
        // streamed writer prints first.
        whole.update(ExplorerJson(*f.explorer));
        nlohmann::ordered_json head;
        head["file"] = "u.pas";
        std::ostringstream streamed;
        WriteExplorerJson(streamed, *f.explorer, head);
        EXPECT_EQ(streamed.str(), whole.dump(2)) << node;
    }
}

TEST(ExplorerOptions, FormStateAndSearchOptionsPersist) {
    test::TTempFolder folder("explorer-options");
    const std::string file = folder.File("explorer_options.ini");
    {
        TConfigStore store(std::make_unique<TIniStore>(file));
        TExplorerFormState state;
        state.SetMemberFilter({mk::ckMethod});
        state.SetVisibilityFilter({mk::scPublic, mk::scPublished});
        state.SetShowLocalProcs(false);
        SaveExplorerFormState(store, state);
        TSearchBarOptions search;
        search.SetSubStrings(false);
        store.WriteObject("SearchBar", search);
        std::string error;
        // Flush reports its failure through the error text, which is printed if the assertion
        // fails.
        ASSERT_TRUE(store.Flush(error)) << error;
    }
    TConfigStore store(std::make_unique<TIniStore>(file));
    TExplorerFormState state;
    LoadExplorerFormState(store, state);
    EXPECT_EQ(state.MemberFilter(), TMemberKindSet{mk::ckMethod});
    EXPECT_EQ(state.VisibilityFilter(), (TVisibilitySet{mk::scPublic, mk::scPublished}));
    EXPECT_FALSE(state.ShowLocalProcs());
    EXPECT_TRUE(state.ShowTypes()); // not written: the default stays
    TSearchBarOptions search;
    int told = 0;
    // The observer counts notifications. Reading the whole SearchBar object must notify exactly
    // once, not once per field.
    search.AddObserver([&] { ++told; });
    store.ReadObject("SearchBar", search);
    EXPECT_FALSE(search.SubStrings());
    EXPECT_EQ(told, 1);
}

TEST(ExplorerCommands, WiredCommandsEditAndTheRestSaySo) {
    // In this text, Zed is declared before Alpha, and procedure TA.Zed is on the tenth line.
    PascalUnit unit("unit U;\ninterface\ntype\n  TA = class\n  public\n    procedure Zed;\n"
                    "    procedure Alpha;\n  end;\nimplementation\nprocedure TA.Zed;\nbegin\nend;\n"
                    "procedure TA.Alpha;\nbegin\nend;\nend.\n");
    TRookOptions options;
    TExplorerFormState state;
    TSearchBarOptions search;
    TExplorerModel explorer(options, state, search);
    explorer.Refresh(unit.module.get(), nullptr);
    explorer.SelectNode(explorer.Tree().FindByText("TA"));
    TExplorerCommands commands(explorer, unit.editor.get(), &unit.lines);

    explorer.SelectRow(explorer.List().IndexOf(unit.Find("Zed", KindBit(ckMethod))));
    TCommandResult r = commands.Execute("LocateImplActionExecute");
    EXPECT_TRUE(r.Done);
    // Line is counted from zero, so the tenth line, where TA.Zed's body starts, is reported as 9.
    EXPECT_EQ(r.Line, 9);

    explorer.SelectNode(explorer.Tree().FindByText("TA"));
    // Sorting TA's members must move Alpha's declaration ahead of Zed's in the text.
    r = commands.Execute("SortCurrentActionExecute");
    EXPECT_TRUE(r.Done) << r.Message;
    EXPECT_LT(unit.lines.Text().find("procedure Alpha;"), unit.lines.Text().find("procedure Zed;"));

    // A command that is not wired returns Done false and a message naming it, rather than
    // throwing.
    r = commands.Execute("ExtractClassActionExecute");
    EXPECT_FALSE(r.Done);
    EXPECT_EQ(r.Message, "ExtractClassActionExecute is not available yet");
    EXPECT_FALSE(TExplorerCommands::IsWired("ExtractClassActionExecute"));
}

} // namespace
} // namespace wf::testing
