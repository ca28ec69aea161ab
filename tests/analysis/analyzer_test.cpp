/*
 * Exercises the unit dependency analyzer end to end on throwaway projects. Each test writes Pascal
 * sources into a TempProject, runs the analyzer through the Analyze helper, and checks the sorted
 * unit list, each unit's interface and implementation uses, the error and not-found counts, and
 * the reports built from the result. The root file, search path and namespace prefixes are set on
 * the project first, and Analyze is called last.
 */
#include "analysis/dependency_analyzer.h"
#include "analysis/dependency_reports.h"
#include "common/text_loading.h"
#include "temp_project.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace wf {
namespace {

using test::Names;
using test::TempProject;
using test::UnitText;

struct Analysis {
    TUnitDependencyAnalyzer analyzer;
    // Returns a reference so tests can read fields directly; throwing on an unknown name makes
    // gtest fail the test with the unit's name instead of crashing on a null pointer.
    TDependencyModule& Unit(const std::string& name) {
        TDependencyModule* m = analyzer.FindUnit(name);
        if (!m) throw std::runtime_error("no unit " + name);
        return *m;
    }
};

// Empty defaults leave the search path and prefixes unset. The Analysis lives on the heap, so
// moving the unique_ptr never moves the analyzer, and pointers from FindUnit and RootModule stay
// valid.
std::unique_ptr<Analysis> Analyze(const std::string& root, const std::string& searchPath = {},
                                  const std::string& prefixes = {}) {
    auto a = std::make_unique<Analysis>();
    a->analyzer.Project().SetRootFile(root);
    a->analyzer.Project().SetSearchPath(searchPath);
    a->analyzer.Project().SetNamespacePrefixes(prefixes);
    a->analyzer.Analyze();
    return a;
}

TEST(DependencyAnalyzer, ReadsInterfaceAndImplementationUses) {
    TempProject p;
    std::string root = p.Write("App.dpr", "program App;\nuses\n  Forms, UMain;\n"
                                          "{$R *.res}\nbegin\nend.\n");
    // The UMain text hides three decoys that must not count as uses: Fake inside a brace comment,
    // Ghost inside an IFDEF on an undefined symbol, and Late inside a string constant.
    p.Write("UMain.pas", "unit UMain;\n{ uses Fake; }\ninterface\nuses Classes, {$IFDEF NOPE} "
                         "Ghost, {$ENDIF} Helpers;\ntype T = class end;\nimplementation\n"
                         "uses Dialogs;\nconst S = 'uses Late;';\nend.\n");
    p.Write("Helpers.pas", UnitText("Helpers", "", "UMain"));
    auto a = Analyze(root);
    // Names come out sorted whatever the clause order, and the list includes units that have no
    // file, such as Classes, Dialogs and Forms.
    EXPECT_EQ(Names(a->analyzer.UnitList()), "App,Classes,Dialogs,Forms,Helpers,UMain");
    EXPECT_EQ(Names(a->Unit("App").InterfaceUses), "Forms,UMain");
    EXPECT_EQ(Names(a->Unit("UMain").InterfaceUses), "Classes,Helpers");
    EXPECT_EQ(Names(a->Unit("UMain").ImplementationUses), "Dialogs");
    // Forms, Classes and Dialogs have no file; App, UMain and Helpers do, and Helpers' reference
    // back to UMain adds no new unit.
    EXPECT_EQ(a->analyzer.NotFoundCount(), 3);
    EXPECT_EQ(a->analyzer.ErrorCount(), 0);
    // Six units in total: three found with files and three not found.
    EXPECT_EQ(a->analyzer.StatusText(), "Units: 6 - Not found: 3 - Errors: 0");
    EXPECT_EQ(a->analyzer.RootModule(), &a->Unit("App"));
}

TEST(DependencyAnalyzer, InFilesWinAndRedefinitionsAreReported) {
    TempProject p;
    // Foo is named twice with different in-paths. The first one, written with a Windows backslash,
    // must resolve on the host file system and wins.
    std::string root = p.Write("App.dpr", "program App;\nuses Foo in 'sub\\Foo.pas', Bar,\n"
                                          "  Foo in 'other\\Foo.pas';\nbegin end.\n");
    std::string subFoo = p.Write("sub/Foo.pas", UnitText("Foo", ""));
    // A Foo on the search path as well; because the in-path wins, this file and its LibOnly use
    // are never read.
    p.Write("lib/Foo.pas", UnitText("Foo", "LibOnly"));
    p.Write("lib/Bar.pas", UnitText("Bar", "Foo"));
    auto a = Analyze(root, p.Path("lib"));
    EXPECT_EQ(a->Unit("Foo").FileName, subFoo);
    EXPECT_EQ(a->analyzer.FindUnit("LibOnly"), nullptr);
    // The second in-clause survives only as one error on Foo, and that error counts toward the
    // analyzer's total.
    ASSERT_EQ(a->Unit("Foo").Errors.size(), 1u);
    EXPECT_EQ(a->Unit("Foo").Errors[0], "Attempt to redefine with unit \"Foo in " +
                                            p.Path("other/Foo.pas") +
                                            "\" from project uses clause");
    EXPECT_EQ(a->analyzer.ErrorCount(), 1);
}

TEST(DependencyAnalyzer, FindsWindowsWrittenNamesIgnoringCase) {
    TempProject p;
    // Names are written in a different case from the files on disk (MyUnit against myunit.PAS,
    // Sub\OTHER.PAS against sub/other.pas), so lookup must ignore case even on a case-sensitive
    // file system.
    std::string root = p.Write("app.dpr", "program App;\nuses MyUnit, Other in 'Sub\\OTHER.PAS';\n"
                                          "begin end.\n");
    std::string myUnit = p.Write("Source/myunit.PAS", UnitText("MyUnit", ""));
    std::string other = p.Write("sub/other.pas", UnitText("Other", ""));
    auto a = Analyze(root, "Source\\"); // relative to the project folder, Windows separators
    // FileName is the path as it exists on disk, not as it is spelled in the source.
    EXPECT_EQ(a->Unit("MyUnit").FileName, myUnit);
    EXPECT_EQ(a->Unit("Other").FileName, other);
    EXPECT_EQ(a->analyzer.NotFoundCount(), 0);
}

TEST(DependencyAnalyzer, AliasesAndNamespacePrefixes) {
    TempProject p;
    std::string root = p.Write("App.dpr", "program App;\nuses A, B;\nbegin end.\n");
    p.Write("A.pas", UnitText("A", "WinTypes, SysUtils"));
    p.Write("B.pas", UnitText("B", "sysutils, WinProcs"));
    p.Write("rtl/System.SysUtils.pas", UnitText("System.SysUtils", ""));
    // SysUtils in either case resolves to System.SysUtils: the Vcl prefix is tried first, but only
    // the System-prefixed file exists in rtl. WinTypes and WinProcs both come out as Windows.
    auto a = Analyze(root, p.Path("rtl"), "Vcl;System");
    // Both spellings land on one shared module, so A and B show the same two names, and no bare
    // SysUtils or WinTypes entry appears in the unit list.
    EXPECT_EQ(Names(a->Unit("A").InterfaceUses), "System.SysUtils,Windows");
    EXPECT_EQ(Names(a->Unit("B").InterfaceUses), "System.SysUtils,Windows");
    EXPECT_EQ(Names(a->analyzer.UnitList()), "A,App,B,System.SysUtils,Windows");
    EXPECT_TRUE(a->Unit("System.SysUtils").Found());

    // Compilers before Delphi 2005 know no unit scopes.
    TUnitDependencyAnalyzer old;
    old.Project().SetRootFile(root);
    old.Project().SetSearchPath(p.Path("rtl"));
    old.Project().SetNamespacePrefixes("System");
    // For dcmpDelphi7 the prefix is not applied, so SysUtils keeps its bare name and is not found,
    // since rtl holds only System.SysUtils.
    old.Project().Compiler().SetCompilerVersion(dcmpDelphi7);
    old.Analyze();
    ASSERT_NE(old.FindUnit("SysUtils"), nullptr);
    EXPECT_FALSE(old.FindUnit("SysUtils")->Found());
}

TEST(DependencyAnalyzer, PackagesListTheirContainsClause) {
    TempProject p;
    // The contains clause of a package becomes its InterfaceUses. The requires entries rtl and vcl
    // must not appear as units.
    std::string root = p.Write("Pkg.dpk", "package Pkg;\nrequires\n  rtl, vcl;\ncontains\n"
                                          "  U1 in 'U1.pas',\n  U2;\nend.\n");
    p.Write("U1.pas", UnitText("U1", "", "U2"));
    p.Write("U2.pas", UnitText("U2", ""));
    auto a = Analyze(root);
    EXPECT_EQ(Names(a->Unit("Pkg").InterfaceUses), "U1,U2");
    EXPECT_EQ(Names(a->analyzer.UnitList()), "Pkg,U1,U2");
}

TEST(DependencyAnalyzer, BadInputEndsInErrorsNotHangs) {
    TempProject p;
    // App includes a missing file and a dangling symlink, Selfish includes itself, and Looped goes
    // through one.inc and two.inc, which include each other.
    std::string root = p.Write("App.dpr", "program App;\n{$I missing.inc}\n{$I folder.inc}\n"
                                          "uses Selfish, Looped;\nbegin end.\n");
    std::filesystem::create_symlink(p.Path("gone.txt"), p.Path("folder.inc")); // unreadable
    p.Write("Selfish.pas", "unit Selfish;\ninterface\n{$I Selfish.pas}\nuses Nothing;\n"
                           "implementation\nend.\n");
    p.Write("Looped.pas", "unit Looped;\ninterface\n{$I one.inc}\nimplementation\nend.\n");
    p.Write("one.inc", "uses First, {$I two.inc} Last;");
    p.Write("two.inc", "Second, {$I one.inc}");
    // A semicolon-separated search path that mixes a folder that does not exist with the project
    // root.
    auto a = Analyze(root, p.Path("nowhere") + ";" + p.Root());

    // A folder missing from the search path is the project's fault, not the root's.
    EXPECT_EQ(
        a->analyzer.SearchPathErrors(),
        std::vector<std::string>{"Search path folder \"" + p.Path("nowhere") + "\" not found."});
    const auto& rootErrors = a->Unit("App").Errors;
    // Both include problems are kept on the root unit, in the order they occur.
    ASSERT_EQ(rootErrors.size(), 2u);
    EXPECT_EQ(rootErrors[0], "Include file \"missing.inc\" not found.");
    EXPECT_TRUE(
        rootErrors[1].starts_with("Error reading include file " + p.Path("folder.inc") + ": \""))
        << rootErrors[1];
    EXPECT_EQ(a->Unit("App").ConditionErrors, 0) << "include problems are not conditionals";

    ASSERT_EQ(a->Unit("Selfish").Errors.size(), 1u);
    // The self-include is stopped at its directive and reading goes on, so the uses clause after
    // it is still collected.
    EXPECT_TRUE(a->Unit("Selfish").Errors[0].starts_with("Include file \"" + p.Path("Selfish.pas") +
                                                         "\" includes itself at line 3"));
    EXPECT_EQ(Names(a->Unit("Selfish").InterfaceUses), "Nothing");

    ASSERT_EQ(a->Unit("Looped").Errors.size(), 1u);
    EXPECT_TRUE(a->Unit("Looped").Errors[0].starts_with("Include file \"" + p.Path("one.inc") +
                                                        "\" includes itself"));
    // The uses clause spans both include files. Reading stops where one.inc comes round again, so
    // First, Second and Last are each read once; the list is sorted.
    EXPECT_EQ(Names(a->Unit("Looped").InterfaceUses), "First,Last,Second");

    // A root that does not exist still yields one unit, named after the file without its
    // extension, and that unit counts as not found.
    auto missing = Analyze(p.Path("Gone.dpr"));
    EXPECT_EQ(missing->analyzer.UnitCount(), 1u);
    EXPECT_EQ(missing->analyzer.NotFoundCount(), 1);
    EXPECT_EQ(missing->Unit("Gone").Errors,
              std::vector<std::string>{"Root file \"" + p.Path("Gone.dpr") + "\" not found."});

    // Without SetRootFile, Analyze only sets this status text.
    TUnitDependencyAnalyzer none;
    none.Analyze();
    EXPECT_EQ(none.StatusText(), "No root source file defined");
}

TEST(DependencyAnalyzer, PreprocessorErrorsLandInTheUnit) {
    TempProject p;
    std::string root = p.Write("App.dpr", "program App;\nuses A;\nbegin end.\n");
    // An ELSE with no IF before it. The error is stored on the unit, and the uses after it still
    // count.
    p.Write("A.pas", "unit A;\ninterface\n{$ELSE}\nuses B;\nimplementation\nend.\n");
    auto a = Analyze(root);
    ASSERT_EQ(a->Unit("A").Errors.size(), 1u);
    // Column 8 is one past the seven characters of {$ELSE}; a CRLF then separates the position
    // from the offending source line.
    EXPECT_EQ(a->Unit("A").Errors[0], "Unmatched ELSE at line 3; column 8\r\n{$ELSE}");
    EXPECT_EQ(Names(a->Unit("A").InterfaceUses), "B");
}

TEST(DependencyAnalyzer, UsersOfAUnit) {
    TempProject p;
    std::string root = p.Write("App.dpr", "program App;\nuses A, B, C;\nbegin end.\n");
    p.Write("A.pas", UnitText("A", "C"));
    p.Write("B.pas", UnitText("B", "", "C"));
    p.Write("C.pas", UnitText("C", ""));
    auto a = Analyze(root);
    std::vector<TDependencyModule*> intf, impl;
    // A lowercase name finds C. Users are split by the clause that names C: App's program uses
    // count with A on the interface side, and B on the implementation side.
    a->analyzer.UsersOf("c", intf, impl);
    EXPECT_EQ(Names(intf), "A,App");
    EXPECT_EQ(Names(impl), "B");
}

TEST(DependencyAnalyzer, ReportsUsesAndLdp) {
    TempProject p;
    std::string root = p.Write("App.dpr", "program App;\nuses Main, Missing;\nbegin end.\n");
    std::string main = p.Write("Main.pas", UnitText("Main", "Util", "Missing"));
    // A DFM beside Main.pas is what makes Main an element of type form in the LDP output.
    p.Write("Main.DFM", "object Form1: TForm1 end");
    std::string util = p.Write("Util.pas", UnitText("Util", "", "Main"));
    auto a = Analyze(root);

    TUsesReport uses;
    uses.Fill(a->analyzer);
    // Found units are listed by full path, with the root first, and a missing unit by its bare
    // name.
    EXPECT_EQ(uses.Lines, (std::vector<std::string>{root, main, util, "Missing"}));

    TLDPReport ldp;
    std::string file = p.Path("out/deps.ldp"), error;
    std::filesystem::create_directories(p.Path("out"));
    // Generate writes the file; Fill then builds the same text in memory, and the two must match
    // byte for byte.
    ASSERT_TRUE(ldp.Generate(a->analyzer, file, error)) << error;
    std::string xml;
    ASSERT_TRUE(ReadFileBytes(file, xml, error)) << error;
    ldp.Fill(a->analyzer);
    EXPECT_EQ(ldp.Text(), xml);
    EXPECT_NE(xml.find("<?xml version=\"1.0\"?>"), std::string::npos);
    EXPECT_NE(xml.find("<ldi delimiter=\"/\" system=\""), std::string::npos);
    EXPECT_NE(xml.find("<element name=\"" + main + "\" type=\"form\">"), std::string::npos);
    EXPECT_NE(xml.find("<element name=\"" + util + "\" type=\"source\">"), std::string::npos);
    // Main uses Util in its interface, hence public-uses; Util uses Main in its implementation,
    // hence private-uses.
    EXPECT_NE(xml.find("<uses provider=\"" + util + "\" kind=\"public-uses\" />"),
              std::string::npos);
    EXPECT_NE(xml.find("<uses provider=\"" + main + "\" kind=\"private-uses\" />"),
              std::string::npos);
    // Units without a file are left out of the LDP output altogether.
    EXPECT_EQ(xml.find("Missing"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(file));
}

} // namespace
} // namespace wf
