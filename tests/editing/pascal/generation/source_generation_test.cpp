#include "common/exceptions.h"
#include "editing/framework/module_editor_options.h"
#include "editing/framework/string_list.h"
#include "editing/pascal/pascal_editor_tools.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/pascal_unit_fixture.h"
#include "editing/pascal/sorting/sorting_options.h"
#include "editing/sync/edit_synchronizer.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "engine/model/member_items.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"
#include "engine/model/source_language.h"
#include "engine/model/type_items.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

using Lines = std::vector<std::string>;

// A parsed unit in a line list with a Pascal editor over it; the editing options are restored
// afterwards because every editor shares them.
struct Unit : testing::PascalUnit {
    // Each option property paired with its text value as read when the unit was built.
    std::vector<std::pair<const TPropertyInfo*, std::string>> saved;

    explicit Unit(const std::string& text) : PascalUnit(text) {
        for (const TPropertyInfo& p : Options().Properties())
            saved.emplace_back(&p, p.GetText(Options()));
    }
    ~Unit() {
        // Restores through SetText, so the restored values pass the same clamps as assignments.
        for (auto& [p, text] : saved) p->SetText(Options(), text);
    }
    static TModuleEditorOptions& Options() { return TModuleEditorOptions::ForLanguage(lanPascal); }
    Lines Text() const { return lines.Lines(); }
};

// A routine item as a command would make it.
std::unique_ptr<TProcData> Routine(const std::string& name, TMethodKind kind,
                                   const std::string& params = "", const std::string& result = "") {
    // Language Pascal and public visibility are preset; the result type goes in through
    // SetDataName and stays empty for procedures.
    auto p = std::make_unique<TProcData>();
    p->SetLanguage(&PascalLanguage());
    p->SetName(name);
    p->SetMethodKind(kind);
    p->SetParameters(params);
    p->SetDataName(result);
    p->SetVisibility(scPublic);
    return p;
}

const std::string kUnit = "unit U;\r\n"
                          "\r\n"
                          "interface\r\n"
                          "\r\n"
                          "procedure A;\r\n"
                          "\r\n"
                          "implementation\r\n"
                          "\r\n"
                          "procedure A;\r\n"
                          "begin\r\n"
                          "end;\r\n"
                          "\r\n"
                          "end.\r\n";

TEST(SourceGeneration, NewRoutineLayoutAroundNeighbours) {
    Unit u("x\r\ny\r\n");
    Unit::Options().SetAddToDoItem(false);
    auto item = Routine("Foo", mkProcedure);
    TEditCommand command(*u.editor);
    u.editor->BeginEdit();
    // Under a non-blank line and over a non-blank line: one empty line on each side.
    int header = u.editor->InsertImplementation(*item, 1, {}, "");
    u.editor->EndEdit();
    EXPECT_EQ(u.Text(), (Lines{"x", "", "procedure Foo;", "begin", "", "end;", "", "y"}));
    EXPECT_EQ(header, 2);
    EXPECT_EQ(item->LineNr(), 2);
    EXPECT_EQ(item->BeginLine(), 3);
    EXPECT_EQ(item->EndLine(), 5);
    EXPECT_EQ(u.editor->EditResult().SelStartLine(), 2);
    EXPECT_EQ(u.editor->EditResult().SelEndLine(), 4);
}

TEST(SourceGeneration, LineZeroPrologsAndBodilessRoutines) {
    Unit u("");
    auto item = Routine("Ext", mkFunction, "A: Integer", "Boolean");
    // An external directive with a library spec ends the routine at its header line, so EndLine is
    // 2.
    item->SetDirective(pdExternal, true);
    item->SetExternalSpec("'lib.dll'");
    u.editor->BeginEdit();
    // Prolog lines are written above the header, so the prolog lands on 1 and the header on 2.
    int header = u.editor->InsertImplementation(*item, 0, {"// carried along"}, "");
    u.editor->EndEdit();
    // Line 0 always gets an empty line first; an external routine has no body.
    EXPECT_EQ(u.lines[0], "");
    EXPECT_EQ(u.lines[1], "// carried along");
    EXPECT_EQ(u.lines[2], "function Ext(A: Integer): Boolean; external 'lib.dll';");
    EXPECT_EQ(header, 2);
    EXPECT_EQ(item->PrologLine(), 1);
    EXPECT_EQ(item->EndLine(), 2);
}

TEST(SourceGeneration, LongHeadersWrapAtTheMargin) {
    Unit u("");
    Unit::Options().SetWrapMargin(40);
    Unit::Options().SetWrapIndention(4);
    auto item =
        Routine("Compute", mkFunction, "const AFirst, ASecond: string; AThird: Integer", "Boolean");
    u.editor->BeginEdit();
    u.editor->InsertImplementation(*item, 0, {}, "");
    u.editor->EndEdit();
    // Every header line stays under the 40-column margin, and continuation lines start with the
    // four-space wrap indention; a header end past the start line shows that wrapping happened.
    for (int l = 1; l <= item->HeaderEndLine(); ++l) {
        EXPECT_LT(u.lines[l].size(), 40u) << u.lines[l];
        if (l > 1) {
            EXPECT_EQ(u.lines[l].substr(0, 4), "    ");
        }
    }
    EXPECT_GT(item->HeaderEndLine(), item->LineNr());
    EXPECT_EQ(u.lines[item->HeaderEndLine() + 1], "begin");
}

TEST(SourceGeneration, DefaultBodies) {
    Unit u("");
    auto function = Routine("F", mkFunction, "", "Integer");
    auto procedure = Routine("P", mkProcedure);
    Unit::Options().SetAddToDoItem(false);
    EXPECT_EQ(u.editor->DefaultBody(*function), "Result := ;");
    EXPECT_EQ(u.editor->DefaultBody(*procedure), "");
    EXPECT_EQ(u.editor->WrapBody(""), (Lines{"begin", "", "end;"}));
    Unit::Options().SetAddToDoItem(true);
    Unit::Options().SetToDoText("// TODO: <!Location!>   ");
    EXPECT_EQ(u.editor->DefaultBody(*function), "Result := ;\r\n// TODO: F");
    struct Case {
        const char* todo;
        const char* body;
    };
    // The placeholder matches in any letter case, with spaces inside the markers and at each
    // occurrence; any other placeholder is left as written.
    const Case spellings[] = {
        {"// TODO: <!location!>", "// TODO: P"},
        {"// TODO: <! Location !> in <!LOCATION!>", "// TODO: P in P"},
        {"// TODO: <!Author!> <!Location!>", "// TODO: <!Author!> P"},
    };
    for (const Case& c : spellings) {
        Unit::Options().SetToDoText(c.todo);
        EXPECT_EQ(u.editor->DefaultBody(*procedure), c.body) << c.todo;
    }
    // WrapBody indents each non-empty line by two spaces and keeps empty lines empty.
    EXPECT_EQ(u.editor->WrapBody("a;\r\n\r\nb;"), (Lines{"begin", "  a;", "", "  b;", "end;"}));
}

TEST(SourceGeneration, AddProcedureDeclaresPublicRoutinesInTheInterface) {
    Unit u(kUnit);
    Unit::Options().SetAddToDoItem(false);
    auto templ = Routine("B", mkFunction, "X: Integer", "string");
    TProcItem* impl;
    {
        // The command is scoped so that it finishes before the text is checked.
        TEditCommand command(*u.editor);
        impl = &u.editor->AddProcedure(u.module.get(), *templ);
    }
    // A routine declaration gets an empty line in front of it when the line above is not blank.
    EXPECT_EQ(u.Text(), (Lines{"unit U;",
                               "",
                               "interface",
                               "",
                               "procedure A;",
                               "",
                               "function B(X: Integer): string;",
                               "",
                               "implementation",
                               "",
                               "procedure A;",
                               "begin",
                               "end;",
                               "",
                               "function B(X: Integer): string;",
                               "begin",
                               "  Result := ;",
                               "end;",
                               "",
                               "end."}));
    // The body goes at 14, after A's body with a blank line before it, and the interface
    // declaration at 6 is linked as its DeclItem.
    EXPECT_EQ(impl->LineNr(), 14);
    ASSERT_NE(impl->DeclItem(), nullptr);
    EXPECT_EQ(impl->DeclItem()->LineNr(), 6);
    // The lines the model recorded still point at the same text.
    EXPECT_EQ(u.Find("A", Kinds(ckProcedure))->LineNr(), 4);
}

TEST(SourceGeneration, LocalRoutinesGoInFrontOfTheParentBody) {
    Unit u(kUnit);
    Unit::Options().SetAddToDoItem(false);
    TCodeItem* parent = nullptr;
    TCodeItemList all;
    u.module->CollectItems(all, Kinds(ckProcedure));
    for (TCodeItem* c : all)
        if (c->LineNr() == 8) parent = c;
    ASSERT_NE(parent, nullptr);
    auto templ = Routine("Local", mkProcedure);
    templ->SetVisibility(scPrivate);
    {
        TEditCommand command(*u.editor);
        u.editor->AddProcedure(parent, *templ);
    }
    const Lines text = u.Text();
    // The local routine is indented two spaces and placed between the parent's header and its
    // begin, with blank lines around it, which moves begin to 15.
    EXPECT_EQ(Lines(text.begin() + 8, text.begin() + 15),
              (Lines{"procedure A;", "", "  procedure Local;", "  begin", "", "  end;", ""}));
    EXPECT_EQ(u.lines[15], "begin");
}

TEST(SourceGeneration, LocalVariablesGoInTheRoutinesVarSection) {
    Unit u("unit U;\r\ninterface\r\nimplementation\r\n"
           "procedure P(A: Integer);\r\nvar\r\n  X: Integer;\r\nbegin\r\nend;\r\n"
           "procedure Q;\r\nbegin\r\nend;\r\nend.\r\n");
    auto& p = static_cast<TProcItem&>(*u.Find("P", Kinds(ckProcedure)));
    auto& q = static_cast<TProcItem&>(*u.Find("Q", Kinds(ckProcedure)));
    TPascalSortingOptions sorting;
    u.editor->SetSortingOptions(&sorting);
    sorting.SetVarSortMode(vsmUnsorted);
    // Q has no var section, so one is created in front of its begin; in unsorted mode P's new
    // variable follows its last one.
    u.editor->AddLocalVar(q, "S", "string");
    u.editor->AddLocalVar(p, "Y", "Double");
    EXPECT_EQ(u.Text(), (Lines{"unit U;", "interface", "implementation", "procedure P(A: Integer);",
                               "var", "  X: Integer;", "  Y: Double;", "begin", "end;",
                               "procedure Q;", "var", "  S: string;", "begin", "end;", "end."}));
    // Sorted by name, then by type name.
    sorting.SetVarSortMode(vsmVarName);
    u.editor->AddLocalVar(p, "B", "Char");
    EXPECT_EQ(u.lines[5], "  B: Char;");
    sorting.SetVarSortMode(vsmTypeName);
    u.editor->AddLocalVar(p, "Z", "Extended");
    // After the last variable whose type sorts before it (Y: Double), though X: Integer is above.
    EXPECT_EQ(u.lines[8], "  Z: Extended;");
    // A clash with a parameter or variable asks first; "no" cancels quietly.
    std::string asked;
    u.editor->SetConfirm([&](const std::string& q) {
        asked = q;
        return false;
    });
    // The name clashes with parameter A despite the case difference. Declining the prompt throws
    // EAbort and adds nothing, so the count is the 15 lines plus B and Z.
    EXPECT_THROW(u.editor->AddLocalVar(p, "a", "Integer"), EAbort);
    EXPECT_EQ(asked, "A variable or parameter named a already exists.\r\nAdd new var a anyway?");
    EXPECT_EQ(u.lines.Count(), 17);
}

TEST(SourceGeneration, ClassDeclarationsKeepTypeLinesTight) {
    struct Case {
        std::string above;
        Lines expectedStart;
    };
    // Under "type" the class goes directly below. Under another type declaration a blank line
    // separates them, and under a blank line no extra blank is added.
    for (const Case& c : {Case{"type", {"type", "TNew = class"}},
                          Case{"  TOld = Integer;", {"  TOld = Integer;", "", "TNew = class"}},
                          Case{"", {"", "TNew = class"}}}) {
        Unit u(c.above + "\r\nrest\r\n");
        TClassItem cls;
        cls.SetLanguage(&PascalLanguage());
        cls.SetName("TNew");
        cls.SetClassKind(clClass);
        u.editor->BeginEdit();
        u.editor->InsertDeclaration(cls, 1, {});
        u.editor->EndEdit();
        const Lines text = u.Text();
        Lines got(text.begin(), text.begin() + int(c.expectedStart.size()));
        // Only the start of the class line is compared, so the last line is cut to the expected
        // length.
        got.back() = got.back().substr(0, c.expectedStart.back().size());
        EXPECT_EQ(got, c.expectedStart) << c.above;
    }
}

TEST(SourceGeneration, MembersGoAfterTheirKindInSortedPlaces) {
    Unit u("unit U;\r\ninterface\r\ntype\r\n"
           "  TFoo = class\r\n"
           "  private\r\n"
           "    FA: Integer;\r\n"
           "    FC: Integer;\r\n"
           "  public\r\n"
           "    procedure Alpha;\r\n"
           "    procedure Gamma;\r\n"
           "    property A: Integer read FA;\r\n"
           "  end;\r\n"
           "implementation\r\nend.\r\n");
    TCodeItem& cls = *u.Find("TFoo", Kinds(ckClass));
    struct Case {
        TCodeItemKind kind;
        std::string name;
        TVisibility visibility;
        bool sorted;
        int line;
    };
    const Case cases[] = {
        {ckField, "FB", scPrivate, true, 6},       // between FA and FC
        {ckField, "FB", scPrivate, false, 7},      // after the last field
        {ckMethod, "Beta", scPublic, true, 9},     // between Alpha and Gamma
        {ckMethod, "Aardvark", scPublic, true, 8}, // before the whole run
        {ckMethod, "Zeta", scPublic, false, 10},   // after the last method
        {ckProperty, "B", scPublic, true, 11},     // after property A
        {ckMethod, "Helper", scPrivate, true, 7},  // after the private fields
    };
    // The expected lines refer to the layout as parsed: FA on 5, FC on 6, public on 7, Alpha on 8,
    // Gamma on 9 and property A on 10. The flag chooses between the sorted slot and the end of
    // that kind's run.
    for (const Case& c : cases) {
        Unit::Options().SetInsertMembersSorted(c.sorted);
        std::unique_ptr<TCodeItem> member;
        if (c.kind == ckField)
            member = std::make_unique<TFieldItem>();
        else if (c.kind == ckMethod)
            member = std::make_unique<TMethodItem>();
        else
            member = std::make_unique<TPropertyItem>();
        member->SetName(c.name);
        member->SetVisibility(c.visibility);
        EXPECT_EQ(u.editor->MemberInsertLine(cls, *member), c.line) << c.name;
    }
}

TEST(SourceGeneration, RecordsKeepTheirVariantPartLastAndTheirFieldsTerminated) {
    Unit u("unit U;\r\ninterface\r\ntype\r\n"
           "  TLast = record\r\n    A: Integer // no semicolon\r\n  end;\r\n"
           "  TVar = record\r\n    W: Integer;\r\n    case K: Byte of\r\n      0: (B: Byte);\r\n"
           "  end;\r\nimplementation\r\nend.\r\n");
    TMethodItem method;
    method.SetName("M");
    method.SetVisibility(scPublic);
    u.editor->BeginEdit();
    // TVar's fields have no public section, so "  public" is written at 8 in front of the variant
    // part and the method goes at 9. TLast then gets a semicolon after A, before its comment, and
    // a public section at 5, giving 6; that moves TVar down one.
    EXPECT_EQ(u.editor->MemberInsertLine(u.Class("TVar"), method), 9);
    EXPECT_EQ(u.editor->MemberInsertLine(u.Class("TLast"), method), 6);
    u.editor->EndEdit();
    EXPECT_EQ(u.Text(),
              (Lines{"unit U;", "interface", "type", "  TLast = record",
                     "    A: Integer; // no semicolon", "  public", "  end;", "  TVar = record",
                     "    W: Integer;", "  public", "    case K: Byte of", "      0: (B: Byte);",
                     "  end;", "implementation", "end."}));
}

TEST(SourceGeneration, OneLineClassesTakeNoMembers) {
    Unit u("unit U;\r\ninterface\r\ntype\r\n  TFwd = class;\r\n  TFoo = class end;\r\n"
           "  TFwd = class end;\r\nimplementation\r\nend.\r\n");
    TMethodItem method;
    method.SetName("M");
    method.SetVisibility(scPublic);
    const std::string before = u.lines.Text();
    u.editor->BeginEdit();
    // A class closed on its own header line has no room for members, so the call throws and the
    // text stays as it was.
    EXPECT_THROW(u.editor->MemberInsertLine(u.Class("TFoo"), method), EVlmToolsException);
    u.editor->EndEdit();
    EXPECT_EQ(u.lines.Text(), before);
}

TEST(SourceGeneration, MissingVisibilitySectionsAreWrittenInOrder) {
    Unit u("unit U;\r\ninterface\r\ntype\r\n"
           "  TFoo = class\r\n"
           "  public\r\n"
           "    procedure A;\r\n"
           "  end;\r\n"
           "implementation\r\nend.\r\n");
    TCodeItem& cls = *u.Find("TFoo", Kinds(ckClass));
    TMethodItem privateMethod, publishedMethod;
    privateMethod.SetName("B");
    privateMethod.SetVisibility(scPrivate);
    publishedMethod.SetName("C");
    publishedMethod.SetVisibility(scPublished);
    u.editor->BeginEdit();
    // The missing private section is written above public at 4, so private members go at 5.
    // Published is written after public's members at 7, ahead of end, so the call returns 8.
    EXPECT_EQ(u.editor->MemberInsertLine(cls, privateMethod), 5);
    EXPECT_EQ(u.editor->MemberInsertLine(cls, publishedMethod), 8);
    // The new section is found again rather than written twice.
    EXPECT_EQ(u.editor->MemberInsertLine(cls, privateMethod), 5);
    u.editor->EndEdit();
    EXPECT_EQ(u.Text(),
              (Lines{"unit U;", "interface", "type", "  TFoo = class", "  private", "  public",
                     "    procedure A;", "  published", "  end;", "implementation", "end."}));
}

TEST(SourceGeneration, NavigatorJumpsBetweenDeclarationAndBody) {
    Unit u(kUnit);
    TPascalNavigator navigator(*u.editor);
    // PartnerLine maps a declaration to its body's header and any line of a body back to the
    // declaration; a line in neither gives -1.
    EXPECT_EQ(navigator.PartnerLine(4), 8);  // procedure A; in the interface
    EXPECT_EQ(navigator.PartnerLine(9), 4);  // inside the body of A
    EXPECT_EQ(navigator.PartnerLine(0), -1); // the unit heading
    // Sorting with an empty selection throws.
    EXPECT_THROW(u.editor->SortSelectedMembers({}), EVlmToolsException);
}

} // namespace
} // namespace wf
