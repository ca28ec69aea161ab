/*
 * Checks the global delegate names file in a data folder. Asking for its path throws until a read
 * has written the file from the built-in default. Once the folder is installed as the source, only
 * the names the user left in that file count as delegates, so a name from the default list no
 * longer does.
 */
#include "common/exceptions.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "host/global_delegates_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace wf::test {
namespace {

TEST(GlobalDelegatesFile, CreatedFromTheDefaultThenReadAsTheUserLeftIt) {
    TTempFolder dir;
    const std::string folder = dir.Path() + "/data";
    EXPECT_THROW(GlobalDelegatesFile(folder), EVlmToolsException);
    EXPECT_EQ(ReadGlobalDelegatesFile(folder), kDefaultGlobalDelegates);
    EXPECT_EQ(ReadFile(GlobalDelegatesFile(folder)), kDefaultGlobalDelegates);

    WriteFile(folder + "/global_delegates.txt", "TMyEvent = procedure of object;\n");
    InstallGlobalDelegatesFile([&] { return folder; });
    EXPECT_TRUE(IsGlobalDelegate("TMyEvent"));
    EXPECT_FALSE(IsGlobalDelegate("TNotifyEvent"));
    // The source is process-wide, so it is cleared here to keep later tests on the built-in
    // default.
    SetGlobalDelegatesSource(nullptr);
}

} // namespace
} // namespace wf::test
