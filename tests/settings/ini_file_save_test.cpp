#include "settings/ini_file.h"
#include "support/temp_folder.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace wf {
namespace {

namespace fs = std::filesystem;

// Saves that were killed leave their temporary files behind; the next save removes them, but not
// the one another program is still writing (it holds the lock on it).
TEST(IniFileSave, RemovesTheTemporaryFilesOfKilledSaves) {
    test::TTempFolder folder("ini-leftovers");
    const std::string file = folder.Write("registry-current-user.ini", "[A]\nx=1\n");
    std::vector<std::string> killed;
    for (int pid : {4101, 4102, 4103})
        killed.push_back(folder.Write(
            fs::path(file).filename().string() + ".wf-tmp-" + std::to_string(pid), "[A]\n"));
    const std::string busy = folder.Write("registry-current-user.ini.wf-tmp-4104", "[A]\n");
    const int busyFd = ::open(busy.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(busyFd, LOCK_EX), 0);
    TUtf8IniFile ini(file);
    ini.WriteString("A", "y", "2");
    std::string error;
    ASSERT_TRUE(ini.Save(error)) << error;
    ::close(busyFd);
    for (const std::string& leftover : killed) EXPECT_FALSE(fs::exists(leftover)) << leftover;
    EXPECT_TRUE(fs::exists(busy));
    EXPECT_EQ(TUtf8IniFile(file).ReadString("A", "y", ""), "2");
}

} // namespace
} // namespace wf
