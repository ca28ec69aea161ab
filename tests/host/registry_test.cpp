/*
 * Tests the file-backed registry and the user folders it lives in. Values are written through a
 * THostPlatform's IRegistry and flushed to a per-user file. A new THostPlatform on the same
 * folders then reads them back, standing for a later run or another program. Flush merges with
 * what other programs saved, so separate edits survive and the last save of a value wins. A file
 * that cannot be parsed is reported once through the message callback. When the platform may save,
 * the file is then kept aside as a .bad copy before being replaced.
 */
#include "host/host_platform.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace wf {
namespace {

using test::TTempFolder;
// Short aliases for the two roots, used with the usual registry abbreviations.
constexpr auto HKCU = TRegistryRoot::rrCurrentUser;
constexpr auto HKLM = TRegistryRoot::rrLocalMachine;
// A backslash-separated key path; later reads spell it in other cases and with extra separators to
// check how keys are matched.
const std::string kOptions = "Software\\Vellum\\Rook\\11.0\\Options";

TEST(HostFolders, HomeVariableMovesEveryUserFolder) {
    TTempFolder home;
    ::setenv(kHomeVariable, home.Path().c_str(), 1);
    // The folders are computed while the variable is set; it is cleared right after so later tests
    // see the normal environment, and the folders keep the paths built here.
    THostFolders folders = THostFolders::FromEnvironment();
    ::unsetenv(kHomeVariable);
    EXPECT_EQ(folders.ConfigDir, home.Path() + "/config");
    EXPECT_EQ(folders.DataDir, home.Path() + "/data");
    // rfind at position 0 checks that the registry file path starts with the home path.
    EXPECT_EQ(folders.CurrentUserRegistryFile().rfind(home.Path(), 0), 0u);
}

TEST(FileRegistry, KeysAndValuesPersistAcrossRuns) {
    TTempFolder home;
    THostFolders folders = THostFolders::UnderHome(home.Path());
    {
        // This platform is destroyed at the closing brace, so the one below can only see what
        // Flush wrote to disk.
        THostPlatform platform(folders);
        IRegistry& reg = platform.Registry();
        reg.WriteValue(HKCU, kOptions, "FontSize", "12");
        // An equals sign, a backslash and a CRLF in one value check that characters meaningful to
        // a line-based file survive the round trip.
        reg.WriteValue(HKCU, kOptions + "\\Sub", "Multi", "a=b\\c\r\nnext");
        reg.WriteValue(HKLM, "Software\\Vellum\\Shared", "RootDir", "/opt/shared");
        std::string error;
        ASSERT_TRUE(reg.Flush(error)) << error;
    }
    THostPlatform platform(folders);
    IRegistry& reg = platform.Registry();
    // Key and value names match regardless of case, and leading and trailing backslashes on the
    // key are ignored.
    EXPECT_EQ(reg.ReadValue(HKCU, "\\software\\vellum\\ROOK\\11.0\\options\\", "fontsize"), "12");
    EXPECT_EQ(reg.ReadValue(HKCU, kOptions + "\\Sub", "Multi"), "a=b\\c\r\nnext");
    EXPECT_EQ(reg.ReadValue(HKLM, "Software\\Vellum\\Shared", "RootDir"), "/opt/shared");
    // The same key under the other root is a separate key, so nothing is found.
    EXPECT_EQ(reg.ReadValue(HKCU, "Software\\Vellum\\Shared", "RootDir"), std::nullopt);
    EXPECT_TRUE(reg.KeyExists(HKCU, "Software\\Vellum\\Rook"));
    EXPECT_EQ(reg.SubKeyNames(HKCU, "Software\\Vellum\\Rook\\11.0"),
              std::vector<std::string>{"Options"});
    // Deleting a key removes its subkeys too, as the next check shows.
    reg.DeleteKey(HKCU, kOptions);
    EXPECT_FALSE(reg.KeyExists(HKCU, kOptions + "\\Sub"));
}

TEST(FileRegistry, TwoProgramsKeepEachOthersChanges) {
    TTempFolder home;
    THostFolders folders = THostFolders::UnderHome(home.Path());
    {
        THostPlatform setup(folders);
        setup.Registry().WriteValue(HKCU, kOptions, "Shared", "original");
        setup.Registry().WriteValue(HKCU, kOptions, "Doomed", "x");
        std::string e;
        ASSERT_TRUE(setup.Registry().Flush(e));
    }
    // Both programs load the file before either saves, so each starts from the setup state.
    THostPlatform first(folders), second(folders);
    first.Registry().WriteValue(HKCU, kOptions, "FirstOnly", "1");
    first.Registry().WriteValue(HKCU, kOptions, "Shared", "first");
    second.Registry().WriteValue(HKCU, kOptions, "SecondOnly", "2");
    second.Registry().WriteValue(HKCU, kOptions, "Shared", "second");
    second.Registry().DeleteValue(HKCU, kOptions, "Doomed");
    std::string e;
    ASSERT_TRUE(first.Registry().Flush(e)) << e;
    // second flushes after first, so its Shared wins and its deletion of Doomed applies, while
    // first's FirstOnly is still merged in.
    ASSERT_TRUE(second.Registry().Flush(e)) << e;

    THostPlatform after(folders);
    IRegistry& reg = after.Registry();
    EXPECT_EQ(reg.ReadValue(HKCU, kOptions, "FirstOnly"), "1");
    EXPECT_EQ(reg.ReadValue(HKCU, kOptions, "SecondOnly"), "2");
    EXPECT_EQ(reg.ReadValue(HKCU, kOptions, "Shared"), "second"); // the last save wins
    EXPECT_EQ(reg.ReadValue(HKCU, kOptions, "Doomed"), std::nullopt);
    // The saving program sees the other's value too.
    EXPECT_EQ(second.Registry().ReadValue(HKCU, kOptions, "FirstOnly"), "1");
}

TEST(FileRegistry, ConcurrentSavesNeverCorruptTheFile) {
    TTempFolder home;
    THostFolders folders = THostFolders::UnderHome(home.Path());
    constexpr int kThreads = 4, kRounds = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Each thread has its own platform on the same files; the empty callback drops any
            // messages.
            THostPlatform platform(folders, [](const std::string&) {});
            for (int r = 0; r < kRounds; ++r) {
                platform.Registry().WriteValue(HKCU, kOptions, "T" + std::to_string(t),
                                               std::to_string(r));
                std::string e;
                // The Flush result is not checked; the test only asks that the file left at the
                // end loads and holds every thread's value.
                platform.Registry().Flush(e);
            }
        });
    for (auto& th : threads) th.join();
    std::vector<std::string> messages;
    THostPlatform after(folders, [&](const std::string& m) { messages.push_back(m); });
    // No message means the file the threads left behind loaded without a report.
    EXPECT_TRUE(messages.empty());
    // Each thread's last round wrote kRounds - 1, that is 24, so finding it proves no save
    // overwrote another thread's latest value.
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(after.Registry().ReadValue(HKCU, kOptions, "T" + std::to_string(t)),
                  std::to_string(kRounds - 1));
}

TEST(FileRegistry, UnusableFilesAreReportedOnceAndKeptAside) {
    struct Case {
        const char* what;
        std::string content;
    } cases[] = {
        {"empty", ""},
        {"not a settings file", "\x7f"
                                "ELF\x02\x01\x01\x00\x00garbage"},
        {"truncated",
         "; Wayfinder settings file\n[Software\\Vellum\\Rook\\11.0\\Options]\nFontSize=1"},
        {"foreign ini", "[Section]\nKey=Value\n"},
    };
    for (const Case& c : cases) {
        TTempFolder home;
        THostFolders folders = THostFolders::UnderHome(home.Path());
        std::string file = folders.CurrentUserRegistryFile();
        test::WriteFile(file, c.content);
        std::vector<std::string> messages;
        THostPlatform platform(folders, [&](const std::string& m) { messages.push_back(m); });
        // Exactly one message per unusable file, and it names the file.
        ASSERT_EQ(messages.size(), 1u) << c.what;
        EXPECT_NE(messages[0].find(file), std::string::npos) << c.what;
        EXPECT_EQ(platform.Registry().ReadValue(HKCU, kOptions, "FontSize"), std::nullopt);

        platform.Registry().WriteValue(HKCU, kOptions, "FontSize", "14");
        std::string e;
        ASSERT_TRUE(platform.Registry().Flush(e)) << e;
        bool wasEmpty = c.content.empty();
        // An empty file is rewritten without a .bad copy; in every other case the original bytes
        // are kept aside unchanged.
        EXPECT_EQ(std::filesystem::exists(file + ".bad"), !wasEmpty) << c.what;
        if (!wasEmpty) {
            EXPECT_EQ(test::ReadFile(file + ".bad"), c.content) << c.what;
        }
        THostPlatform reread(folders, [&](const std::string& m) { messages.push_back(m); });
        EXPECT_EQ(reread.Registry().ReadValue(HKCU, kOptions, "FontSize"), "14") << c.what;
        // The rewritten file loads with no new message, so the count stays at one.
        EXPECT_EQ(messages.size(), 1u) << c.what;
    }
}

TEST(FileRegistry, AProgramThatNeverSavesPromisesNoBackUp) {
    TTempFolder home;
    THostFolders folders = THostFolders::UnderHome(home.Path());
    test::WriteFile(folders.CurrentUserRegistryFile(), "garbage");
    // With saves false the platform will never write, so its message must not mention a .bad copy;
    // with true it must.
    for (bool saves : {true, false}) {
        std::vector<std::string> messages;
        THostPlatform platform(
            folders, [&](const std::string& m) { messages.push_back(m); }, saves);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("cannot be used"), std::string::npos) << messages[0];
        EXPECT_EQ(messages[0].find(".bad") != std::string::npos, saves) << messages[0];
    }
}

} // namespace
} // namespace wf
