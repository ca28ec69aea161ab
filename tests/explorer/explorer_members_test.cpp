/*
 * Tests the explorer model over a parsed unit through ExplorerFixture: the member rows listed for
 * a selected tree node, and finding the tree node and row that lie under an editor position. Each
 * case builds a fresh fixture, loads a unit text, selects or locates a node, and may change
 * options, form state or search settings before reading the rows as text. Search text is set
 * through SetSearchText, while other filter changes are followed by FilterChange to rebuild the
 * rows. A row indented by two spaces is nested under the row above it, as local routines under
 * their method or event dispatchers under their event.
 */
#include "explorer_fixture.h"

#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace wf::testing {
namespace {

const char* kUnit = R"(unit U;
interface
type
  TKind = (kA, kB);
  TShape = class
  private
    FOnChange: TNotifyEvent;
    FName: string;
    procedure Change;
  protected
    function GetArea: Double;
  public
    procedure Draw;
    property Name: string read FName;
    property OnChange: TNotifyEvent read FOnChange write FOnChange;
  end;

procedure Helper;

implementation

procedure TShape.Change;
begin
end;

function TShape.GetArea: Double;
begin
end;

procedure TShape.Draw;
var
  Count: Integer;

  procedure Outline;
    procedure Edge;
    begin
    end;
  begin
    Edge;
  end;

begin
  Count := 0;
  Outline;
end;

procedure Helper;
begin
end;

end.
)";

TEST(ExplorerMembers, FiltersSortAndNesting) {
    struct Case {
        const char* name;
        std::function<void(ExplorerFixture&)> setup;
        const char* rows;
    } cases[] = {
        {"code order with local routines nested",
         [](ExplorerFixture& f) { f.options.SetDetailsSortMode(moCode); },
         "FOnChange\nFName\nChange\nGetArea\nDraw\n  Outline\n  Edge\nName\nOnChange\n"},
        {"by name", [](ExplorerFixture& f) { f.options.SetDetailsSortMode(moName); },
         "Change\nDraw\n  Outline\n  Edge\nFName\nFOnChange\nGetArea\nName\nOnChange\n"},
        {"methods only, public only",
         [](ExplorerFixture& f) {
             // Filters on member kind and visibility combine with hiding local routines, so only
             // the public method Draw is left.
             f.state.SetMemberFilter({mk::ckMethod});
             f.state.SetVisibilityFilter({mk::scPublic});
             f.state.SetShowLocalProcs(false);
         },
         "Draw\n"},
        {"search by prefix", [](ExplorerFixture& f) { f.explorer->SetSearchText("f"); },
         "FOnChange\nFName\n"},
        {"search inside names only with substrings",
         [](ExplorerFixture& f) {
             // With substring search (the default), "change" matches anywhere in a name and
             // ignores case, which picks up FOnChange and OnChange.
             f.options.SetDetailsSortMode(moName);
             f.explorer->SetSearchText("change");
         },
         "Change\nFOnChange\nOnChange\n"},
        {"search prefix only without substrings",
         [](ExplorerFixture& f) {
             f.options.SetDetailsSortMode(moName);
             // Without substrings only a prefix matches, so the same text finds Change alone.
             f.search.SetSubStrings(false);
             f.explorer->SetSearchText("change");
         },
         "Change\n"},
        {"event dispatchers follow their event",
         [](ExplorerFixture& f) {
             // Grouping dispatch methods takes Change out of its sorted place and indents it under
             // OnChange, the event it dispatches.
             f.options.SetDetailsSortMode(moName);
             f.options.SetMemberSortOptions({dsoGroupDispatchMethods});
             f.state.SetShowLocalProcs(false);
         },
         "Draw\nFName\nFOnChange\nGetArea\nName\nOnChange\n  Change\n"},
    };
    // moCode is set before loading so that setup can override it, and FilterChange rebuilds the
    // rows after setup's changes.
    for (const Case& c : cases) {
        ExplorerFixture f(dmCode);
        f.options.SetDetailsSortMode(moCode);
        f.Load(kUnit);
        f.explorer->SelectNode(f.Node("TShape"));
        c.setup(f);
        f.explorer->FilterChange();
        EXPECT_EQ(f.Rows(), c.rows) << c.name;
    }
}

TEST(ExplorerMembers, DispatchersFollowTheirEventsInALargeClass) {
    // Hundreds of events, their dispatchers declared in the other order and one in another
    // case; a method that two events name follows the later one; a dispatcher of the wrong kind
    // gives way to the method named without the prefix.
    const int count = 300;
    // Builds the unit: dispatchers declared from DoE299 down to DoE0 with DoE1 in lowercase, a
    // constructor DoZ and a procedure Z, then the events OnE0 to OnE299, OnDoE0 and OnZ.
    std::string unit = "unit U;\ninterface\ntype\n  TBig = class\n  protected\n";
    for (int i = count; i-- > 0;)
        unit += i == 1 ? "    procedure doe1;\n" : "    procedure DoE" + std::to_string(i) + ";\n";
    unit += "    constructor DoZ;\n    procedure Z;\n  public\n";
    for (int i = 0; i < count; ++i)
        unit += "    property OnE" + std::to_string(i) + ": TNotifyEvent read F write F;\n";
    unit += "    property OnDoE0: TNotifyEvent read F write F;\n"
            "    property OnZ: TNotifyEvent read F write F;\n"
            "  end;\nimplementation\nend.\n";
    ExplorerFixture f(dmCode);
    f.Load(unit);
    f.explorer->SelectNode(f.Node("TBig"));
    f.options.SetDetailsSortMode(moName);
    f.options.SetMemberSortOptions({dsoGroupDispatchMethods});
    f.state.SetShowLocalProcs(false);
    f.explorer->FilterChange();
    // Maps each row to the row after it; the first row is stored under the empty string.
    std::map<std::string, std::string> next; // row -> the row after it
    std::istringstream rows(f.Rows());
    std::string previous, row;
    int indented = 0;
    while (std::getline(rows, row)) {
        next[previous] = row;
        // A row that starts with two spaces is an indented dispatcher.
        indented += row.rfind("  ", 0) == 0;
        previous = row;
    }
    // 299 dispatchers DoE1 to DoE299, plus DoE0 under OnDoE0, plus Z make count + 1; the
    // constructor DoZ is never placed under an event.
    EXPECT_EQ(indented, count + 1);
    // OnE0 and OnDoE0 both name DoE0; it goes to OnDoE0, declared later, so OnE0 is followed
    // directly by the next event.
    EXPECT_EQ(next["OnE0"], "OnE1") << "DoE0 went on to the later event";
    EXPECT_EQ(next["OnDoE0"], "  DoE0");
    EXPECT_EQ(next["OnE1"], "  doe1");
    EXPECT_EQ(next["OnE2"], "  DoE2");
    EXPECT_EQ(next["OnE299"], "  DoE299");
    // DoZ is a constructor, so OnZ takes Z, the name without its prefix.
    EXPECT_EQ(next["OnZ"], "  Z");
}

TEST(ExplorerMembers, ModuleListsRoutinesTypesAndSections) {
    ExplorerFixture f(dmCode);
    f.options.SetDetailsSortMode(moCode);
    f.Load(kUnit);
    f.explorer->SelectNode(f.Node("Module"));
    const std::string rows = f.Rows();
    EXPECT_NE(rows.find("TKind\n"), std::string::npos);
    EXPECT_NE(rows.find("Helper\n"), std::string::npos);
    // find equal to rfind means "Helper" appears only once.
    EXPECT_EQ(rows.find("Helper\n"), rows.rfind("Helper\n")); // declaration and body are one row
    EXPECT_NE(rows.find("interface\n"), std::string::npos);
}

// The module search view lists each container and indents its matching members under it; an empty
// search lists all of them.
TEST(ExplorerMembers, ModuleSearchListsEveryContainer) {
    ExplorerFixture f(dmCode);
    f.Load(kUnit);
    f.explorer->SelectNode(f.Node("Module Search"));
    f.explorer->SetSearchText("dra");
    EXPECT_EQ(f.Rows(), "TShape\n  Draw\n");
    f.explorer->SetSearchText("");
    EXPECT_NE(f.Rows().find("  Helper\n"), std::string::npos);
}

TEST(ExplorerSync, LocatesTheItemUnderAPosition) {
    struct Case {
        int line, col; // as an editor shows them, from 1
        const char* node;
        const char* row;
    } cases[] = {
        {8, 6, "TShape", "FName"},           // a field
        {13, 15, "TShape", "Draw"},          // a declaration
        {6, 3, "TShape", "(none)"},          // between members: the class itself
        {43, 5, "TShape", "Draw"},           // inside a method body
        {32, 3, "TShape", "Draw"},           // a local variable stands for its routine
        {36, 6, "TShape", "Edge"},           // a local routine of a local routine
        {48, 1, "Module", "Helper"},         // a module routine's body
        {21, 1, "Module", "implementation"}, // between routines: the section
    };
    for (const Case& c : cases) {
        ExplorerFixture f(dmCode);
        f.Load(kUnit);
        // Locate takes a zero-based line, hence the minus one; the column is passed unchanged.
        EXPECT_TRUE(f.explorer->Locate(c.line - 1, c.col)) << c.line;
        ASSERT_TRUE(f.explorer->Tree().Selected) << c.line;
        EXPECT_EQ(f.explorer->Tree().Selected->Text, c.node) << c.line;
        EXPECT_EQ(f.SelectedRow(), c.row) << c.line;
    }
}

TEST(ExplorerSync, FindsMembersWhereSectionsOverlapTheirTypes) {
    // "type" on the heading's line puts the type's name right of its members' columns.
    const char* typeOnHeadingLine = R"(unit U;
interface
type TPair = record
  Key: Integer;
  Value: Integer;
end;
implementation
type TLocal = record
 A: Integer;
end;
end.
)";
    // Text the compiler skips hides the heading, so the module has no position of its own.
    const char* noHeading = R"({$IFDEF NEVER} skipped text {$ENDIF}
unit U;
interface
type
  TPair = record
    Key: Integer;
  end;
implementation
end.
)";
    struct Case {
        const char* unit;
        int line, col; // as an editor shows them, from 1
        const char* node;
        const char* row;
    } cases[] = {
        {typeOnHeadingLine, 4, 3, "TPair", "Key"}, {typeOnHeadingLine, 5, 1, "TPair", "Value"},
        {typeOnHeadingLine, 9, 2, "TLocal", "A"},  {noHeading, 6, 5, "TPair", "Key"},
        {noHeading, 5, 3, "TPair", "(none)"},
    };
    for (const Case& c : cases) {
        ExplorerFixture f(dmCode);
        f.Load(c.unit);
        // Locate takes a zero-based line, so the case's editor line is reduced by one.
        EXPECT_TRUE(f.explorer->Locate(c.line - 1, c.col)) << c.line;
        ASSERT_TRUE(f.explorer->Tree().Selected) << c.line;
        EXPECT_EQ(f.explorer->Tree().Selected->Text, c.node) << c.line;
        EXPECT_EQ(f.SelectedRow(), c.row) << c.line;
    }
}

TEST(ExplorerSync, WidensTheFiltersForAHiddenMemberButNotWhenFollowingTheCursor) {
    ExplorerFixture f(dmCode);
    f.Load(kUnit);
    f.state.SetVisibilityFilter({mk::scPublic});
    f.explorer->SelectNode(f.Node("Module"));
    // With the third argument true, Locate leaves the filters alone, so FName stays hidden and no
    // row is selected.
    EXPECT_TRUE(f.explorer->Locate(7, 6, true));
    EXPECT_EQ(f.SelectedRow(), "(none)");
    EXPECT_FALSE(f.state.VisibilityFilter().Contains(mk::scPrivate));

    // Without it, Locate widens the visibility filter to include private members and selects
    // FName.
    EXPECT_TRUE(f.explorer->Locate(7, 6));
    EXPECT_EQ(f.SelectedRow(), "FName");
    EXPECT_TRUE(f.state.VisibilityFilter().Contains(mk::scPrivate));
}

// Load builds a new model and refreshes the explorer from it, yet the selected node and row index
// carry over.
TEST(ExplorerSync, SelectedRowSurvivesAReparse) {
    ExplorerFixture f(dmCode);
    f.Load(kUnit);
    ASSERT_TRUE(f.explorer->Locate(12, 15));
    const int row = f.explorer->List().Selected;
    f.Load(kUnit);
    EXPECT_EQ(f.explorer->Tree().Selected->Text, "TShape");
    EXPECT_EQ(f.explorer->List().Selected, row);
    EXPECT_EQ(f.SelectedRow(), "Draw");
}

} // namespace
} // namespace wf::testing
