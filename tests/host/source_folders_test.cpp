/*
 * Tests the recursive listing of source files under a folder. Files are chosen by extension
 * regardless of case and come back sorted by path. Any folder that cannot be opened, the root
 * included, is named in Errors while the rest of the tree is still listed.
 */
#include "host/source_folders.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace wf {
namespace {

namespace fs = std::filesystem;

TEST(SourceFolders, ExtensionsInAnyCaseInNameOrder) {
    test::TTempFolder folder("sources");
    // notes.txt and e.pas.bak must be left out: only the final extension is compared.
    for (const char* name : {"b.PAS", "a/c.dpr", "a/d.pas", "notes.txt", "e.pas.bak"})
        folder.Write(name, "x");
    const TFolderFiles found = ListSourceFiles(folder.Path(), {".pas", ".dpr"});
    // Sorted by full path, a/c.dpr and a/d.pas come before b.PAS, and the upper-case extension
    // still matches .pas.
    EXPECT_EQ(found.Files, (std::vector<std::string>{folder.File("a/c.dpr"), folder.File("a/d.pas"),
                                                     folder.File("b.PAS")}));
    EXPECT_TRUE(found.Errors.empty());
}

TEST(SourceFolders, FoldersThatCannotBeReadAreNamed) {
    test::TTempFolder folder("sources");
    folder.Write("open/a.pas", "x");
    folder.Write("shut/b.pas", "x");
    const TFolderFiles missing = ListSourceFiles(folder.File("nowhere"), {".pas"});
    ASSERT_EQ(missing.Errors.size(), 1u);
    EXPECT_EQ(missing.Errors[0].rfind("cannot read folder " + folder.File("nowhere") + ": ", 0),
              0u);
    // Root ignores folder permissions, so an unreadable folder cannot be staged.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    fs::permissions(folder.File("shut"), fs::perms::none);
    const TFolderFiles found = ListSourceFiles(folder.Path(), {".pas"});
    // Permissions are restored before any assertion so the temp folder can still be removed if a
    // check fails.
    fs::permissions(folder.File("shut"), fs::perms::owner_all);
    EXPECT_EQ(found.Files, std::vector<std::string>{folder.File("open/a.pas")});
    ASSERT_EQ(found.Errors.size(), 1u);
    EXPECT_EQ(found.Errors[0].rfind("cannot read folder " + folder.File("shut") + ": ", 0), 0u)
        << found.Errors[0];
}

} // namespace
} // namespace wf
