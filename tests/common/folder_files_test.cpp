/*
 * Checks that FilesBelow walks a folder tree and returns the full paths of the files its predicate
 * accepts, sorted as strings, together with one error text for each folder it could not list. One
 * test mixes nested folders, a link back up the tree and a link to a file. The other shuts a
 * folder and then walks a root that does not exist.
 */
#include "common/folder_files.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace wf {
namespace {

namespace fs = std::filesystem;

// Accepts every path, so only the walk itself decides what is found.
bool Everything(const std::string&) {
    return true;
}

TEST(FolderFiles, NameOrderFilterAndLinks) {
    test::TTempFolder folder("walk");
    for (const char* name : {"b.pas", "a/z.pas", "a.pas", "a/b/c.pas", "notes.txt"})
        folder.Write(name, "x");
    // A link back up the tree would make the walk endless; a link to a file is a file.
    fs::create_directory_symlink(folder.Path(), folder.File("a/up"));
    fs::create_symlink(folder.File("b.pas"), folder.File("linked.pas"));
    const TFolderFiles found = FilesBelow(folder.Path(), [](const std::string& path) {
        return fs::path(path).extension() == ".pas";
    });
    const std::string root = folder.Path() + "/";
    // Byte order puts "a.pas" before "a/b/c.pas" because '.' sorts below '/'. "notes.txt" fails
    // the filter, and following "a/up" adds no second copy of "a/b/c.pas".
    EXPECT_EQ(found.Files,
              (std::vector<std::string>{root + "a.pas", root + "a/b/c.pas", root + "a/z.pas",
                                        root + "b.pas", root + "linked.pas"}));
    EXPECT_TRUE(found.Errors.empty());
}

TEST(FolderFiles, FoldersThatCannotBeReadAreNamed) {
    test::TTempFolder folder("walk");
    folder.Write("open/a.pas", "x");
    folder.Write("shut/b.pas", "x");
    // With no permission bits, a user other than root can neither list nor enter the folder.
    fs::permissions(folder.File("shut"), fs::perms::none);
    const bool root = ::geteuid() == 0; // root reads every folder
    const TFolderFiles found = FilesBelow(folder.Path(), Everything);
    EXPECT_EQ(found.Files.front(), folder.File("open/a.pas"));
    if (!root) {
        ASSERT_EQ(found.Errors.size(), 1u);
        // Only the text up to ": " is fixed; the reason after it is left open.
        EXPECT_EQ(found.Errors[0].rfind("cannot read folder " + folder.File("shut") + ": ", 0), 0u)
            << found.Errors[0];
    }
    // A missing root gives no files and one error that names the root.
    const TFolderFiles missing = FilesBelow(folder.File("nowhere"), Everything);
    EXPECT_TRUE(missing.Files.empty());
    ASSERT_EQ(missing.Errors.size(), 1u);
    EXPECT_NE(missing.Errors[0].find(folder.File("nowhere")), std::string::npos);
}

} // namespace
} // namespace wf
