/*
 * Tests for the project context and its INI project file store. Lists given as semicolon text are
 * expected to be trimmed and to keep one entry per name, with case ignored. The search path
 * resolves against named variables, an environment callback and the root file's folder. Settings
 * must survive INI text and a saved file unchanged, and bad files must be refused with their
 * reason. Recursive "**" entries expand to the folders below them. The path tests call SetRootFile
 * before ResolveSearchPath, because a relative entry such as lib is expected to land under the
 * project folder.
 */
#include "analysis/project_file.h"
#include "temp_project.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace wf {
namespace {

TEST(ProjectContext, ListsAreTrimmedAndUniqueIgnoringCase) {
    TProjectContext p;
    EXPECT_EQ(p.UnitAliases(),
              "WinTypes=Windows;WinProcs=Windows;DbiTypes=BDE;DbiProcs=BDE;DbiErrs=BDE");
    // The lookup ignores the case of the alias, and a name that is no alias comes back as it was
    // given.
    EXPECT_EQ(p.ResolveAlias("wintypes"), "Windows");
    EXPECT_EQ(p.ResolveAlias("Classes"), "Classes");
    // Entries are trimmed and empty ones dropped, and LIB counts as a repeat of lib, so the first
    // spelling stays: " lib ; LIB;src;;lib\x " becomes lib;src;lib\x.
    p.SetSearchPath(" lib ; LIB;src;;lib\\x ");
    EXPECT_EQ(p.SearchPath(), "lib;src;lib\\x");
    p.SetNamespacePrefixes("System;Vcl;system");
    EXPECT_EQ(p.NamespacePrefixes(), "System;Vcl");
    p.SetDefaultNamespace("  MyCo ");
    EXPECT_EQ(p.DefaultNamespace(), "MyCo");
    // Clear empties the search path, but the alias lookup below still finds a default alias.
    p.Clear();
    EXPECT_EQ(p.SearchPath(), "");
    EXPECT_EQ(p.ResolveAlias("DbiErrs"), "BDE");
}

TEST(ProjectContext, ResolvesSearchPathVariablesAndPrefixes) {
    test::TempProject t;
    t.Write("bds/source/rtl/x.pas", "");
    t.Write("proj/lib/y.pas", "");
    t.Write("env/z.pas", "");

    TProjectContext p;
    // App.dpr is never written; only its folder matters, and it is reported with a trailing slash.
    p.SetRootFile(t.Path("proj/App.dpr"));
    EXPECT_EQ(p.ProjectFolder(), t.Path("proj") + "/");
    // $(BDS) finds the "bds" variable with case ignored, and source\RTL matches the folder written
    // as rtl. $(NOSUCHVAR) has no value, so its entry is reported in the form given. ..\proj\lib
    // reaches the same folder as lib, so it appears only once.
    p.SetSearchPath("$(BDS)\\source\\RTL;lib;$(WF_TEST_DEPS_ENV);$(NOSUCHVAR)\\x;..\\proj\\lib");
    // Vcl. keeps its single dot and System gains one; the default namespace comes last in the
    // resolved list, as MyCo.
    p.SetNamespacePrefixes("System;Vcl.");
    p.SetDefaultNamespace("MyCo");
    TEnvironmentPathExpander expander;
    expander.Variables["bds"] = t.Path("bds");
    // The callback stands in for the process environment, so the test sets no real variable.
    expander.Environment = [&](const std::string& name) -> std::optional<std::string> {
        if (name == "WF_TEST_DEPS_ENV") return t.Path("env");
        return std::nullopt;
    };
    std::vector<std::string> missing;
    p.ResolveSearchPath(expander, &missing);
    EXPECT_EQ(p.SearchFolders(),
              (std::vector<std::string>{t.Path("bds/source/rtl") + "/", t.Path("proj/lib") + "/",
                                        t.Path("env") + "/"}));
    EXPECT_EQ(missing, std::vector<std::string>{"$(NOSUCHVAR)\\x"});
    EXPECT_EQ(p.ResolvedPrefixes(), (std::vector<std::string>{"System.", "Vcl.", "MyCo."}));
}

TEST(ProjectFile, RoundTripsThroughTheIniText) {
    TProjectContext p;
    p.SetRootFile("/src/App.dpr");
    p.SetSearchPath("lib;$(BDS)\\source");
    p.SetNamespacePrefixes("System;Vcl");
    p.SetDefaultNamespace("MyCo");
    p.SetUnitAliases("A=B");
    p.SetLDPFile("/tmp/out.ldp");
    p.Compiler().SetCompilerVersion(dcmpDelphiXE5Win32);
    p.Compiler().SetDefines("DEBUG;LOGGING");
    p.Compiler().SetIfExpressions("SizeOf(Pointer)=4");
    p.Compiler().SetSwitches('R', 1);

    // The INI text is expected to list sections and keys in a fixed order, which the find calls
    // below depend on.
    const std::string text = ProjectToIniText(p);
    EXPECT_NE(text.find("[Project]\nRootFile=/src/App.dpr\n"), std::string::npos);
    EXPECT_NE(text.find("[Compiler]\nCompilerVersion=dcmpDelphiXE5Win32\nDefines=DEBUG;LOGGING\n"),
              std::string::npos);

    test::TempProject t;
    const std::string file = t.Path("App.vlmdep");
    std::string error;
    TIniProjectFileStore store;
    ASSERT_TRUE(store.Save(file, p, error)) << error;
    TProjectContext q;
    ASSERT_TRUE(store.Load(file, q, error)) << error;
    // Identical text after a save and load shows that every field set above came back.
    EXPECT_EQ(ProjectToIniText(q), text);
    EXPECT_EQ(q.Compiler().GetSwitches('R'), 1);

    EXPECT_FALSE(store.Load(t.Path("missing.vlmdep"), q, error));
    EXPECT_FALSE(error.empty());
}

TEST(ProjectFile, BadFilesAreRefusedWithTheirReason) {
    test::TempProject t;
    struct Case {
        const char* text;
        const char* error; // the start of the error
    };
    // Only the start of each message is checked. The empty prefix of the last case accepts any
    // message, so that case checks only the refusal and the absence of settings wording.
    const Case cases[] = {
        {"[Compiler]\nCompilerVersion=XE77\n", "unknown CompilerVersion \"XE77\"; known: 4, 5"},
        {"[Compiler]\nCompilerVersion=Sidney\n", "unknown CompilerVersion \"Sidney\""},
        {"\x01\x02 not a project file at all", ""},
    };
    for (const auto& c : cases) {
        std::string file = t.Write("App.vlmdep", c.text);
        TProjectContext p;
        std::string error;
        TIniProjectFileStore store;
        EXPECT_FALSE(store.Load(file, p, error)) << c.text;
        EXPECT_TRUE(error.starts_with(c.error)) << error;
        // A project file is not a settings file: nothing about defaults or ".bad" copies.
        EXPECT_EQ(error.find("settings"), std::string::npos) << error;
        EXPECT_EQ(error.find(".bad"), std::string::npos) << error;
    }
    // "Sydney" is accepted where "Sidney" was refused above, so the spelling of the name matters.
    std::string file = t.Write("App.vlmdep", "[Compiler]\nCompilerVersion=Sydney\n");
    TProjectContext p;
    std::string error;
    ASSERT_TRUE(TIniProjectFileStore().Load(file, p, error)) << error;
    EXPECT_EQ(p.Compiler().CompilerVersion(), dcmpDelphi104SydneyWin32);
}

TEST(ProjectContext, RecursiveSearchPathEntriesAddEveryFolderBelow) {
    test::TempProject t;
    t.Write("lib/b/deep/x.pas", "");
    t.Write("lib/a/y.pas", "");
    t.Write("lib/.git/z.pas", "");
    t.Write("other/w.pas", "");
    // The link inside lib points at a folder outside it and must not be followed.
    std::filesystem::create_directory_symlink(t.Path("other"), t.Path("lib/link"));
    TProjectContext p;
    p.SetRootFile(t.Path("App.dpr"));
    p.SetSearchPath("lib/**;lib\\a;nowhere/**");
    TEnvironmentPathExpander expander;
    std::vector<std::string> missing;
    p.ResolveSearchPath(expander, &missing);
    EXPECT_EQ(p.SearchFolders(),
              (std::vector<std::string>{t.Path("lib") + "/", t.Path("lib/a") + "/",
                                        t.Path("lib/b") + "/", t.Path("lib/b/deep") + "/"}))
        << "sorted, depth first, each once; no hidden folders, no links";
    EXPECT_EQ(missing, std::vector<std::string>{"nowhere/**"});
}

} // namespace
} // namespace wf
