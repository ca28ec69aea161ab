/*
 * Checks the settings layer over a host platform rooted in a temporary home. It covers the default
 * key names, the per-user config and data folders that TSettingsFolders creates, the choice of
 * shared folder, the one-time copy of installed data files, and TQorSettingsStore saving and
 * loading registered objects under its key layout. Each test builds a fresh THostPlatform whose
 * message callback collects what the user would be shown, so tests can assert an exact message
 * count. Saving through one platform and loading through a new one over the same folders proves
 * the values reach the registry file.
 */
#include "host/host_platform.h"
#include "settings/data_files.h"
#include "settings/folders.h"
#include "settings/preferences.h"
#include "settings/rook_options.h"
#include "settings/settings_store.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace wf {
namespace {

using test::TTempFolder;
// Shorthand for the current-user root in registry calls.
constexpr auto HKCU = TRegistryRoot::rrCurrentUser;

struct TSettingsFixture : ::testing::Test {
    TTempFolder home;
    std::vector<std::string> messages;
    // home is declared before folders, so home.Path() is ready when folders is initialised. The
    // install prefix lies inside home, so paths under it stay in the temporary folder.
    THostFolders folders = THostFolders::UnderHome(home.Path(), home.Path() + "/prefix");
    std::unique_ptr<THostPlatform> NewPlatform() {
        return std::make_unique<THostPlatform>(
            folders, [this](const std::string& m) { messages.push_back(m); });
    }
};

TEST_F(TSettingsFixture, KeysAndFoldersOfTheSystem) {
    EXPECT_EQ(DefaultSettingsKey(), "Software\\Vellum\\Rook\\11.0");
    EXPECT_EQ(IdeSubKey(), "\\BDS 12");
    auto platform = NewPlatform();
    TSettingsFolders f(*platform);
    // Both folders end in a versioned subpath with a trailing slash, and the next checks show they
    // exist on disk once asked for.
    EXPECT_EQ(f.AppDataDir(), folders.ConfigDir + "/VellumTools/Wayfinder/11.0/");
    EXPECT_EQ(f.LocalAppDataDir(), folders.DataDir + "/VellumTools/Wayfinder/11.0/");
    EXPECT_TRUE(std::filesystem::is_directory(f.AppDataDir()));
    EXPECT_TRUE(std::filesystem::is_directory(f.LocalAppDataDir()));
    EXPECT_TRUE(messages.empty());
}

// With no stored root, or a root under the install prefix, the shared folder becomes the roaming
// one and is written to the current-user key. A root elsewhere is kept with a slash appended, and
// nothing is written for the current user.
TEST_F(TSettingsFixture, SharedRootInsideProgramFilesMovesToRoamingData) {
    struct Case {
        std::string stored;
        bool replaced;
    } cases[] = {
        {"", true},
        {folders.InstallPrefix + "/Vellum/Shared", true},
        {home.Path() + "/own-shared", false},
    };
    for (const auto& c : cases) {
        auto platform = NewPlatform();
        IRegistry& reg = platform->Registry();
        // Clearing the current-user key stops one case's write from deciding the next case.
        reg.DeleteKey(HKCU, kSharedKey);
        if (!c.stored.empty())
            reg.WriteValue(TRegistryRoot::rrLocalMachine, kSharedKey, "RootDir", c.stored);
        TSettingsFolders f(*platform);
        std::string roaming = folders.ConfigDir + "/VellumTools/Shared/";
        EXPECT_EQ(f.SharedDir(), c.replaced ? roaming : c.stored + "/") << c.stored;
        EXPECT_EQ(reg.ReadValue(HKCU, kSharedKey, "RootDir"),
                  c.replaced ? std::optional<std::string>(roaming) : std::nullopt)
            << c.stored;
        EXPECT_EQ(f.TemplatesDir(), f.SharedDir() + "Templates/");
    }
}

TEST_F(TSettingsFixture, FolderThatCannotBeCreatedIsReported) {
    // A file where the vendor folder should be makes folder creation fail.
    test::WriteFile(folders.ConfigDir + "/VellumTools", "a file where a folder should be");
    auto platform = NewPlatform();
    TSettingsFolders f(*platform);
    std::string dir = f.AppDataDir();
    // The second call must not add a second message.
    f.AppDataDir(); // checked once per run
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Unable to create App Data Directory:\r\n" + dir);
}

// Each known data file goes to its own folder, either app data or local app data. A file already
// in place, like the user's Templates.XML, is left alone, and files not in the known set, like
// readme.txt, are never copied. A second call copies nothing.
TEST_F(TSettingsFixture, DataFilesAreCopiedOnceToTheirFolders) {
    std::string data = folders.InstalledDataDir();
    test::WriteFile(data + "/Delphi.usage", "usage");
    test::WriteFile(data + "/Pascal-CodeSnippets.xml", "snippets");
    test::WriteFile(data + "/Templates.XML", "templates");
    test::WriteFile(data + "/readme.txt", "not copied");
    auto platform = NewPlatform();
    TSettingsFolders f(*platform);
    test::WriteFile(f.LocalAppDataDir() + "Templates.XML", "edited by the user");
    auto copied = CopyDataFiles(*platform, f);
    std::sort(copied.begin(), copied.end());
    EXPECT_EQ(copied, (std::vector<std::string>{"Delphi.usage", "Pascal-CodeSnippets.xml"}));
    EXPECT_EQ(test::ReadFile(f.AppDataDir() + "Pascal-CodeSnippets.xml"), "snippets");
    EXPECT_EQ(test::ReadFile(f.LocalAppDataDir() + "Delphi.usage"), "usage");
    EXPECT_EQ(test::ReadFile(f.LocalAppDataDir() + "Templates.XML"), "edited by the user");
    EXPECT_FALSE(std::filesystem::exists(f.LocalAppDataDir() + "readme.txt"));
    EXPECT_TRUE(CopyDataFiles(*platform, f).empty());
}

// The first block saves through one platform; the second loads through a new platform over the
// same folders, so the values can only come from the file.
TEST_F(TSettingsFixture, SaveAndLoadUseTheKeyLayout) {
    std::vector<std::string> dataNames{"Integer", "string"};
    {
        auto platform = NewPlatform();
        TRookOptions options;
        TPreferences pascal, csharp(TPreferencesLanguage::plCSharp);
        options.SetFontSize(15);
        pascal.SetClassPrefix("C");
        csharp.SetStateFieldPrefix("_");
        TQorSettingsStore store(*platform);
        // Options go under the root key's Options subkey. Preferences go under a language subkey
        // plus the IDE subkey, as the reads below show.
        RegisterCoreOptions(store, options, pascal, csharp);
        store.RegisterHistoryList("DataName", dataNames);
        store.SetJumpStartShown(true);
        ASSERT_TRUE(store.Save());
        IRegistry& reg = platform->Registry();
        std::string key = "Software\\Vellum\\Rook\\11.0";
        EXPECT_EQ(reg.ReadValue(HKCU, key + "\\Options", "FontSize"), "15");
        EXPECT_EQ(reg.ReadValue(HKCU, key + "\\Pascal\\Preferences\\BDS 12", "ClassPrefix"), "C");
        EXPECT_EQ(reg.ReadValue(HKCU, key + "\\C#\\Preferences\\BDS 12", "StateFieldPrefix"), "_");
        EXPECT_EQ(reg.ReadValue(HKCU, key + "\\DataName", "Count"), "2");
        EXPECT_EQ(reg.ReadValue(HKCU, key, "JumpStart"), "1");
    }
    auto platform = NewPlatform();
    TRookOptions options;
    TPreferences pascal, csharp(TPreferencesLanguage::plCSharp);
    std::vector<std::string> loadedNames;
    std::vector<std::string> order;
    TQorSettingsStore store(*platform);
    RegisterCoreOptions(store, options, pascal, csharp);
    store.RegisterHistoryList("DataName", loadedNames);
    // Load runs reset handlers first, then the persist handler, then each registered section
    // reader, and order records exactly that sequence.
    store.AddResetHandler([&] { order.push_back("reset"); });
    store.SetPersistModuleInfoHandler([&] { order.push_back("persist"); });
    store.Register(
        ssExcludedModules,
        {[&](TConfigStore&, const std::string& section) { order.push_back(section); }, {}});
    ASSERT_TRUE(store.Load());
    EXPECT_EQ(options.FontSize(), 15);
    // A value never saved keeps its default, 2500.
    EXPECT_EQ(options.ModifiedSyncDelay(), 2500);
    EXPECT_EQ(pascal.ClassPrefix(), "C");
    EXPECT_EQ(csharp.StateFieldPrefix(), "_");
    EXPECT_EQ(csharp.EventDispatchPrefix(), "Do");
    EXPECT_EQ(loadedNames, dataNames);
    EXPECT_TRUE(store.JumpStartShown());
    EXPECT_EQ(order, (std::vector<std::string>{"reset", "persist", "ExcludedModules"}));
    EXPECT_TRUE(messages.empty());
}

// The file ends mid-line. Load still succeeds, FontSize keeps its default of 10, and one message
// names the file. Save then keeps the old bytes in ".bad" without adding a message.
TEST_F(TSettingsFixture, ABrokenSettingsFileLeavesDefaultsAndLosesNothingOnSave) {
    std::string file = folders.CurrentUserRegistryFile();
    std::string garbage =
        "; Wayfinder settings file\n[Software\\Vellum\\Rook\\11.0\\Options]\nFontSi";
    test::WriteFile(file, garbage);
    auto platform = NewPlatform();
    TRookOptions options;
    TPreferences pascal, csharp(TPreferencesLanguage::plCSharp);
    TQorSettingsStore store(*platform);
    RegisterCoreOptions(store, options, pascal, csharp);
    EXPECT_TRUE(store.Load());
    EXPECT_EQ(options.FontSize(), 10);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(file), std::string::npos);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(test::ReadFile(file + ".bad"), garbage);
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(TSettingsFixture, AFailedSaveIsReported) {
    auto platform = NewPlatform();
    TRookOptions options;
    TPreferences pascal, csharp(TPreferencesLanguage::plCSharp);
    TQorSettingsStore store(*platform);
    RegisterCoreOptions(store, options, pascal, csharp);
    // The registry file's folder is taken by a file.
    test::WriteFile(folders.ConfigDir + "/wayfinder", "not a folder");
    // Save returns false, and exactly one message is shown.
    EXPECT_FALSE(store.Save());
    ASSERT_EQ(messages.size(), 1u);
    // rfind with position 0 returns 0 only when the message starts with the given prefix.
    EXPECT_EQ(messages[0].rfind("Unable to save the settings:", 0), 0u);
}

} // namespace
} // namespace wf
