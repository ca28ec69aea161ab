/*
 * Exercises the Pascal uses-clause editor end to end. Each test builds a unit from source text,
 * runs an editor operation (format, add, remove, move or auto-complete), then checks both the
 * resulting lines and the unit names that a fresh parse finds in the clause. The auto-completion
 * tests feed a resolver with small parsed units, and their declarations decide which units get
 * added, kept, moved, removed or reported as ambiguous. The last test points the preset server at
 * a fresh directory: it checks that the default presets are written to a settings file, that
 * replaced presets are read back, and that one is applied to an editor.
 */
#include "common/exceptions.h"
#include "editing/framework/string_list.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/pascal_unit_fixture.h"
#include "editing/pascal/sorting/sorting_options.h"
#include "editing/pascal/uses/unit_resolver.h"
#include "editing/pascal/uses/uses_clause_server.h"
#include "editing/sync/edit_synchronizer.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "engine/model/module_item.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace wf {
namespace {

using Lines = std::vector<std::string>;

struct Unit : testing::PascalUnit {
    using PascalUnit::PascalUnit;
    // Parses the edited text again: the edit must leave a unit the parser reads cleanly.
    Lines ReparsedUnits(TModuleSectionKind section) {
        TDelphiModuleExplorer explorer;
        explorer.Explore(nullptr, false, lines.Text());
        // The explorer parses the current text from scratch, so nothing from the fixture's own
        // module model carries into the check.
        auto reparsed = explorer.TakeModule();
        // The editor gets its own line list filled from the text, so looking up the clause cannot
        // change the fixture's lines.
        TStringList copy;
        copy.SetText(lines.Text());
        TStringsSynchronizer s(copy);
        TPascalModuleEditor e(reparsed.get(), s);
        TUsesClause* clause = e.FindUsesClause(section);
        // An empty list means the section has no uses clause, which is how tests detect that a
        // clause was removed.
        return clause ? clause->Units() : Lines{};
    }
};

// The interface clause spans two lines and holds a brace comment. The implementation clause holds
// an entry with an in-path and one with an alias. All lines end in CR LF.
const std::string kUnit = "unit U;\r\n"
                          "interface\r\n"
                          "uses\r\n"
                          "  System.SysUtils, Classes {a comment},\r\n"
                          "  Forms;\r\n"
                          "implementation\r\n"
                          "uses Math, Types in 'Types.pas', Gen as G;\r\n"
                          "end.\r\n";

TEST(UsesClauseEditing, FormatNormalizesEntriesOrRefuses) {
    Unit u(kUnit);
    TUsesClause* impl = u.editor->FindUsesClause(msImplementation);
    ASSERT_NE(impl, nullptr);
    u.editor->FormatUsesClause(*impl, true);
    const Lines text = u.lines.Lines();
    // Each entry lands on its own line under a bare uses line, and the in-path and the alias stay
    // attached to their unit.
    EXPECT_EQ(Lines(text.begin() + 6, text.end()),
              (Lines{"uses", "  Math,", "  Types in 'Types.pas',", "  Gen as G;", "end."}));
    EXPECT_EQ(u.ReparsedUnits(msImplementation), (Lines{"Math", "Types", "Gen"}));

    // A comment in the clause would be lost: refused, nothing changed.
    const std::string before = u.lines.Text();
    TUsesClause* intf = u.editor->FindUsesClause(msInterface);
    try {
        u.editor->FormatUsesClause(*intf, false);
        FAIL() << "formatted a clause holding a comment";
    } catch (const EVlmToolsException& e) {
        EXPECT_STREQ(
            e.what(),
            "Uses clause at line 3 cannot be normalized: Unsupported token \"{a comment}\"");
    }
    // Comparing with the text taken before the call shows that a refusal leaves no partial edit
    // behind.
    EXPECT_EQ(u.lines.Text(), before);
}

TEST(UsesClauseEditing, DirectivesRefuseNormalizing) {
    // The directives sit inside the entry list, around B, rather than around the whole clause.
    Unit u("unit U;\r\ninterface\r\nuses A{$IFDEF X}, B{$ENDIF};\r\nimplementation\r\nend.\r\n");
    try {
        u.editor->FormatUsesClause(*u.editor->FindUsesClause(msInterface), false);
        FAIL();
    } catch (const EVlmToolsException& e) {
        EXPECT_STREQ(
            e.what(),
            "Uses clause at line 3 contains compiler directive(s) and cannot be normalized.");
    }
}

TEST(UsesClauseEditing, AddingSkipsKnownUnitsAndWrapsAtTheMargin) {
    Unit u(kUnit);
    // With the custom width switched on, the editor wraps the clause at 25 columns.
    u.sorting.SetCustomUsesWrapWidth(true);
    u.sorting.SetUsesWrapWidth(25);
    // The results are "forms" matches Forms in the interface regardless of case, Math is already
    // in the implementation clause, and the second Dialogs repeats the first. Only Dialogs and
    // Variants come back, in the order given.
    auto added =
        u.editor->AddUnitsToUses({"forms", "Math", "Dialogs", "Variants", "Dialogs"}, msInterface);
    EXPECT_EQ(added, (Lines{"Dialogs", "Variants"}));
    const Lines text = u.lines.Lines();
    // Existing lines stay as written, comment included. New names join the last line until a word
    // would reach the margin: "  Forms, Dialogs, Variants;" would be 27 characters, over 25, so
    // Variants wraps onto its own line.
    EXPECT_EQ(Lines(text.begin() + 2, text.begin() + 6),
              (Lines{"uses", "  System.SysUtils, Classes {a comment},", "  Forms, Dialogs,",
                     "  Variants;"}));
    EXPECT_EQ(u.ReparsedUnits(msInterface),
              (Lines{"System.SysUtils", "Classes", "Forms", "Dialogs", "Variants"}));
    // A unit the interface already uses is not added to the implementation clause either.
    EXPECT_TRUE(u.editor->AddUnitsToUses({"Variants"}, msImplementation).empty());
}

TEST(UsesClauseEditing, AddingMakesAMissingClause) {
    Unit u("unit U;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n");
    u.editor->AddUnitsToUses({"Classes", "SysUtils"}, msImplementation);
    // The new clause goes after the implementation line and its blank line, and a blank line
    // separates it from end.
    EXPECT_EQ(u.lines.Lines(), (Lines{"unit U;", "", "interface", "", "implementation", "", "uses",
                                      "  Classes, SysUtils;", "", "end."}));
    EXPECT_EQ(u.ReparsedUnits(msImplementation), (Lines{"Classes", "SysUtils"}));
    u.editor->AddUnitsToUses({"Types"}, msInterface);
    // The interface clause is created on demand as well, independently of the implementation one.
    EXPECT_EQ(u.ReparsedUnits(msInterface), (Lines{"Types"}));
}

TEST(UsesClauseEditing, AProgramGetsItsClauseAfterTheDirectivesOfItsHeading) {
    Unit u("{ about }\r\nprogram P;\r\n\r\n{$APPTYPE CONSOLE}\r\n\r\nvar\r\n  X: Integer;\r\n"
           "begin\r\nend.\r\n");
    // A program has no interface, so the implementation section stands for its only clause. It is
    // placed after the directive that follows the heading, not between heading and directive.
    EXPECT_EQ(u.editor->AddUnitsToUses({"SysUtils"}, msImplementation), (Lines{"SysUtils"}));
    EXPECT_EQ(u.lines.Lines(),
              (Lines{"{ about }", "program P;", "", "{$APPTYPE CONSOLE}", "", "uses", "  SysUtils;",
                     "", "var", "  X: Integer;", "begin", "end."}));
    // Moving into the interface of a program throws because that section does not exist.
    EXPECT_THROW(u.editor->MoveUnit("SysUtils", msInterface), EVlmToolsException);
}

TEST(UsesClauseEditing, RemovingAndMovingUnits) {
    Unit u(kUnit);
    // Matching ignores case, and names the clause lacks are skipped. The result lists removed
    // names as the clause spelled them.
    EXPECT_EQ(u.editor->RemoveUnitsFromImplementationUses({"math", "Nope"}), (Lines{"Math"}));
    EXPECT_EQ(u.ReparsedUnits(msImplementation), (Lines{"Types", "Gen"}));
    // The moved entry keeps its in-path and, now last in the interface clause, ends with the
    // semicolon, as the search below checks.
    u.editor->MoveUnit("Types", msInterface);
    EXPECT_EQ(u.ReparsedUnits(msInterface),
              (Lines{"System.SysUtils", "Classes", "Forms", "Types"}));
    EXPECT_EQ(u.ReparsedUnits(msImplementation), (Lines{"Gen"}));
    EXPECT_NE(u.lines.Text().find("Types in 'Types.pas';"), std::string::npos) << u.lines.Text();
    // The last unit gone, the clause goes.
    u.editor->RemoveUnitsFromImplementationUses({"Gen"});
    EXPECT_EQ(u.editor->FindUsesClause(msImplementation), nullptr);
    EXPECT_TRUE(u.ReparsedUnits(msImplementation).empty());
    // Moving a unit that no clause uses throws.
    EXPECT_THROW(u.editor->MoveUnit("Nowhere", msImplementation), EVlmToolsException);
}

using testing::ParseUnit;

TEST(UsesClauseEditing, CompletionAddsDeclaringUnitsAndDropsUnusedOnes) {
    TModelUnitResolver resolver;
    auto shapes = ParseUnit("unit Shapes;\ninterface\ntype TShape = class end;\n"
                            "function Area(S: TShape): Double;\nimplementation\nend.\n");
    auto logger = ParseUnit("unit Logger;\ninterface\nprocedure Log;\nimplementation\n"
                            "procedure Log; begin end;\ninitialization\n  Log;\nend.\n");
    auto unused = ParseUnit("unit Unused;\ninterface\nconst Nothing = 0;\nimplementation\nend.\n");
    auto system = ParseUnit("unit System;\ninterface\ntype TObject = class end;\n"
                            "implementation\nend.\n");
    auto helpers = ParseUnit("unit Helpers;\ninterface\ntype TIntHelper = record helper for "
                             "Integer function Twice: Integer; end;\nimplementation\n"
                             "function TIntHelper.Twice: Integer; begin Result := Self * 2; end;\n"
                             "end.\n");
    // Every parsed unit is registered with the resolver, so lookups can find what each declares.
    for (auto* m : {shapes.get(), logger.get(), unused.get(), system.get(), helpers.get()})
        resolver.AddModule(*m);

    // U declares nothing itself and names TShape, Area and TObject. Unused supplies none of them.
    Unit u("unit U;\r\ninterface\r\nimplementation\r\nuses Unused, Logger, Helpers;\r\n"
           "procedure P;\r\nvar S: TShape;\r\nbegin\r\n  S := TShape.Create; Area(S);\r\n"
           "  TObject(S).Free;\r\nend;\r\nend.\r\n");
    std::vector<std::string> told, asked;
    u.editor->SetInform([&](const std::string& m) { told.push_back(m); });
    // The confirm callback records each question and answers yes, so the removal it gates goes
    // ahead.
    u.editor->SetConfirm([&](const std::string& q) {
        asked.push_back(q);
        return true;
    });
    // With afmConfirm the removal of unused units is put to the confirm callback first, as the
    // asked list shows.
    TUsesCompletion done = u.editor->AutoCompleteUses(4, 9, resolver, afmConfirm);
    // TObject comes from System, which is in scope without an entry, so only Shapes is added for
    // TShape and Area.
    EXPECT_EQ(done.Added, (Lines{"Shapes"}));
    EXPECT_EQ(done.Removed, (Lines{"Unused"}));
    // Logger runs code when loaded and Helpers brings helpers: both stay.
    EXPECT_EQ(u.ReparsedUnits(msImplementation), (Lines{"Logger", "Helpers", "Shapes"}));
    EXPECT_EQ(told, (Lines{"Auto Completed uses clause. Added: Shapes",
                           "Auto removed modules from implementation uses clause: Unused"}));
    // The question lists the units to drop after a blank line, with CR LF breaks.
    EXPECT_EQ(asked, (Lines{"Remove module(s) from implementation uses clause?\r\n\r\nUnused"}));
    // Asked again with nothing left to do, nothing changes.
    const std::string before = u.lines.Text();
    u.editor->AutoCompleteUses(4, 9, resolver, afmDisabled);
    EXPECT_EQ(u.lines.Text(), before);
}

// Completes the interface, then the implementation, as the command does.
TUsesCompletion CompleteBothSections(Unit& u, IUnitResolver& resolver) {
    // The interface span runs strictly between the interface line and the implementation line.
    const int intf = u.module->IntfLineNr(), impl = u.module->ImplLineNr();
    TUsesCompletion done = u.editor->AutoCompleteUses(intf + 1, impl - 1, resolver, afmDisabled);
    // ImplLineNr is read again because the first call may have inserted an interface clause and
    // pushed the implementation line down. INT32_MAX runs the span to the end of the text.
    TUsesCompletion second =
        u.editor->AutoCompleteUses(u.module->ImplLineNr() + 1, INT32_MAX, resolver, afmDisabled);
    // Only Added and Ambiguous are merged, through pointers to members. Removed keeps the first
    // call's list alone.
    for (Lines TUsesCompletion::*list : {&TUsesCompletion::Added, &TUsesCompletion::Ambiguous})
        (done.*list).insert((done.*list).end(), (second.*list).begin(), (second.*list).end());
    return done;
}

TEST(UsesClauseEditing, CompletionPutsWhatTheInterfaceNeedsIntoTheInterface) {
    TModelUnitResolver resolver;
    std::vector<std::unique_ptr<TModuleItem>> units;
    for (const char* text : {
             "unit Forms;\ninterface\ntype TForm = class end;\nimplementation\nend.\n",
             "unit Things;\ninterface\ntype TThing = class end;\nimplementation\nend.\n",
             "unit Lists;\ninterface\ntype TList = class end;\nimplementation\nend.\n",
             // Declares what the edited unit declares itself.
             "unit Other;\ninterface\ntype TLocal = class end;\nconst Limit = 1;\n"
             "implementation\nend.\n",
         }) {
        units.push_back(ParseUnit(text));
        resolver.AddModule(*units.back());
    }
    // TAboutForm's ancestor and Go's parameter make the interface need Forms and Things, while
    // TList is only needed in the implementation. TLocal and Limit are declared by U itself, so
    // Other is never chosen although it declares both.
    Unit u("unit U;\r\ninterface\r\ntype\r\n  TAboutForm = class(TForm)\r\n"
           "    procedure Go(T: TThing);\r\n  end;\r\n  TLocal = class end;\r\n"
           "implementation\r\nuses Things;\r\nconst Limit = 2;\r\n"
           "procedure TAboutForm.Go(T: TThing);\r\nvar L: TLocal; A: TList;\r\nbegin\r\n"
           "  if Limit > 0 then;\r\nend;\r\nend.\r\n");
    TUsesCompletion done = CompleteBothSections(u, resolver);
    // Things does not appear in Added because it was already used and is only moved.
    EXPECT_EQ(done.Added, (Lines{"Forms", "Lists"}));
    EXPECT_TRUE(done.Ambiguous.empty());
    // Things moves up: the interface names TThing; the implementation clause keeps Lists only.
    Lines intf = u.ReparsedUnits(msInterface);
    // Sorted first, since the test fixes which units end up in the interface but not their order.
    std::sort(intf.begin(), intf.end());
    EXPECT_EQ(intf, (Lines{"Forms", "Things"})) << u.lines.Text();
    EXPECT_EQ(u.ReparsedUnits(msImplementation), (Lines{"Lists"})) << u.lines.Text();
}

TEST(UsesClauseEditing, CompletionPrefersAUsedUnitAndReportsAmbiguity) {
    TModelUnitResolver resolver;
    std::vector<std::unique_ptr<TModuleItem>> units;
    for (const char* text : {
             "unit Controls;\ninterface\ntype TBox = class end;\nimplementation\nend.\n",
             "unit CocoaInt;\ninterface\ntype TBox = class end;\nimplementation\nend.\n",
             "unit DupA;\ninterface\nconst Shared = 1;\nimplementation\nend.\n",
             "unit DupB;\ninterface\nconst Shared = 2;\nimplementation\nend.\n",
             // Built-in types redeclared by two units need neither.
             "unit MyTypes;\ninterface\ntype Integer = LongInt;\nimplementation\nend.\n",
             "unit OldTypes;\ninterface\ntype Integer = SmallInt;\nimplementation\nend.\n",
             // What System declares is in scope, whoever declares it again.
             "unit System;\ninterface\ntype QWord = UInt64;\nimplementation\nend.\n",
             "unit CTypes;\ninterface\ntype QWord = UInt64;\nimplementation\nend.\n",
         }) {
        units.push_back(ParseUnit(text));
        resolver.AddModule(*units.back());
    }
    // CocoaInt is already used, so TBox resolves to it rather than to Controls. Shared is declared
    // by two units and neither is used, so neither is picked.
    Unit u("unit U;\r\ninterface\r\nuses CocoaInt;\r\nimplementation\r\n"
           "procedure P;\r\nvar B: TBox; I: Integer; Q: QWord;\r\nbegin\r\n  if Shared > 0 "
           "then;\r\nend;\r\nend.\r\n");
    std::vector<std::string> told;
    u.editor->SetInform([&](const std::string& m) { told.push_back(m); });
    TUsesCompletion done = CompleteBothSections(u, resolver);
    EXPECT_TRUE(done.Added.empty());
    EXPECT_EQ(done.Ambiguous, (Lines{"Shared is declared by DupA, DupB; none added"}));
    // Each ambiguity report is also passed to the inform callback with the same text.
    EXPECT_EQ(told, done.Ambiguous);
    EXPECT_EQ(u.ReparsedUnits(msInterface), (Lines{"CocoaInt"}));
    EXPECT_TRUE(u.ReparsedUnits(msImplementation).empty());
}

TEST(UsesClausePresets, DefaultsAreWrittenOnceAndPresetsRoundTrip) {
    const auto dir = std::filesystem::temp_directory_path() / "wf_uses_presets_test";
    // Removing the directory first makes the server start with no stored settings, so it writes
    // its defaults.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        // Each server lives in its own block, so it is destroyed before the file is read or the
        // next server opens the directory.
        TUsesClauseServer server(dir.string());
        ASSERT_EQ(server.Presets().size(), 2u);
        EXPECT_EQ(server.Presets()[1].Name, "Component");
        auto menu = server.MenuEntries();
        ASSERT_EQ(menu.size(), 3u);
        EXPECT_EQ(menu[1].Caption, "@Add to interface uses");
        // The hint of this entry carries the Component preset's units, comma separated without
        // spaces.
        EXPECT_EQ(menu[1].Hint, "Windows,Messages,SysUtils,Classes");
        EXPECT_EQ(menu[2].Caption, "@Edit Presets");
    }
    std::ifstream file(dir / "SharedSettings.ini");
    std::string text((std::istreambuf_iterator<char>(file)), {});
    // Stored presets take the form name, visibility and unit list joined by equals signs.
    EXPECT_NE(text.find("Component=public=Windows,Messages,SysUtils,Classes"), std::string::npos)
        << text;
    {
        TUsesClauseServer server(dir.string());
        // SetPresets replaces the whole list, so the next server reads back just this one preset,
        // marked not public.
        server.SetPresets({{"Db", false, {"DB", "DBClient"}}});
    }
    TUsesClauseServer server(dir.string());
    ASSERT_EQ(server.Presets().size(), 1u);
    // Find matches the preset name regardless of case.
    const TUsesClausePreset* db = server.Find("db");
    ASSERT_NE(db, nullptr);
    EXPECT_FALSE(db->Public);
    Unit u(kUnit);
    // Applying the non-public preset appends its units to the implementation clause, after Math,
    // Types and Gen.
    EXPECT_EQ(TUsesClauseServer::Apply(*db, *u.editor), (Lines{"DB", "DBClient"}));
    EXPECT_EQ(u.ReparsedUnits(msImplementation), (Lines{"Math", "Types", "Gen", "DB", "DBClient"}));
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace wf
