// The module cache on the headless host: the host's events drive it and its options steer it.
#include "host/cache_host.h"
#include "host/host_platform.h"
#include "host/workspace.h"
#include "settings/folders.h"
#include "support/temp_folder.h"

#include "engine/model/type_items.h"

#include <gtest/gtest.h>

namespace wf::test {
namespace {

// SetUp writes a unit Shapes.pas declaring TShape into a temporary folder for each test.
class CacheHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        unit = dir.File("Shapes.pas");
        WriteFile(unit, "unit Shapes;\ninterface\ntype\n  TShape = class end;\n"
                        "implementation\nend.\n");
    }
    // This runs the host's event loop until done returns true, for at most 30 seconds, and reports
    // whether the condition was met.
    bool Run(const std::function<bool()>& done) {
        return host.Loop().RunUntil(done, std::chrono::seconds(30));
    }
    bool HasType(TModuleInfo* m, const char* name) {
        return m && m->Model()->FindType(name, kTypeKinds) != nullptr;
    }
    // One undoable writer deletes from the start to the end of the text and inserts the new text,
    // so the change reaches the cache as a single edit.
    void ReplaceText(THostEditBuffer& buffer, const std::string& text) {
        auto writer = buffer.CreateUndoableWriter();
        writer->DeleteTo(static_cast<int64_t>(buffer.Text().size()));
        writer->Insert(text);
        writer->Commit();
    }

    TTempFolder dir;
    std::string unit;
    THostWorkspace host;
    // A 20 ms sync delay, no project-open delay and no persistent module info let each test reach
    // misCurrent quickly.
    TCacheOptions options = TestOptions();
    TCacheDebugSwitches debug;
    // Both lambdas read the fixture's fields when called, so a test can change options before it
    // builds the cache.
    TCacheSettingsSource Settings() {
        return {[this] { return options; }, [this] { return debug; }};
    }
    static TCacheOptions TestOptions() {
        TCacheOptions o;
        o.ModifiedSyncDelay = 20;
        o.ProjectOpenDelay = 0;
        o.PersistentModuleInfo = false;
        return o;
    }
};

TEST_F(CacheHostTest, OpenedAndEditedBuffersAreParsedInTheBackground) {
    THostModuleCache cache(host, nullptr, Settings());
    THostEditBuffer* buffer = host.Open(unit);
    ASSERT_NE(buffer, nullptr);
    TModuleInfo* m = cache.Cache().FindModule(unit);
    ASSERT_NE(m, nullptr) << "an opened file is cached";
    ASSERT_TRUE(Run([&] { return m->State() == misCurrent; }));
    EXPECT_TRUE(HasType(m, "TShape"));

    ReplaceText(*buffer, "unit Shapes;\ninterface\ntype\n  TCircle = class end;\n"
                         "implementation\nend.\n");
    // Right after the edit, the module is misChanged, and it stays so until the sync delay passes
    // and a parse runs.
    EXPECT_EQ(m->State(), misChanged) << "the edit starts the delay";
    ASSERT_TRUE(Run([&] { return m->State() == misCurrent; }));
    EXPECT_TRUE(HasType(m, "TCircle")) << "the buffer's text, not the file's";

    // Closing discards the edited text. The module turns misStale, and once it is reparsed from
    // disk TShape is back.
    host.Close(unit); // with unsaved changes: read again from disk
    EXPECT_EQ(m->State(), misStale);
    ASSERT_TRUE(Run([&] { return m->State() == misCurrent; }));
    EXPECT_TRUE(HasType(m, "TShape"));
}

TEST_F(CacheHostTest, SaveAsRenamesTheModule) {
    THostModuleCache cache(host, nullptr, Settings());
    host.Open(unit);
    TModuleInfo* m = cache.Cache().FindModule(unit);
    ASSERT_NE(m, nullptr);
    std::string renamed = dir.File("Figures.pas");
    ASSERT_TRUE(host.SaveAs(unit, renamed));
    // SaveAs keeps the same module object and makes the new path its name and its lookup key.
    EXPECT_EQ(m->ModuleName(), renamed);
    EXPECT_EQ(cache.Cache().FindModule(renamed), m);
}

TEST_F(CacheHostTest, OptionsAndVariablesComeFromTheHost) {
    host.SetVariable("BDS", "/opt/ide");
    // $(BDS) is expanded with the host variable. Each library directory comes back with a trailing
    // slash.
    host.SetEnvironmentOption("LibraryPath", "$(BDS)/lib;" + dir.Path());
    options.LoadEditorFiles = false;
    THostModuleCache cache(host, nullptr, Settings());
    host.Open(unit);
    EXPECT_EQ(cache.Cache().FindModule(unit), nullptr) << "LoadEditorFiles is off";
    EXPECT_EQ(cache.Platform().Options().ModifiedSyncDelay, 20);
    EXPECT_EQ(cache.Cache().Resolver().Directories(),
              (std::vector<std::string>{"/opt/ide/lib/", dir.Path() + "/"}));
    // The lower-case name "shapes" finds Shapes.pas.
    EXPECT_EQ(cache.Cache().Resolver().FindUnitFile("shapes"), unit);
}

TEST_F(CacheHostTest, ExclusionListIsKeptWithTheSettingsAcrossSessions) {
    const std::string home = dir.File("home");
    {
        THostPlatform settings(THostFolders::UnderHome(home));
        THostModuleCache cache(host, &settings, Settings());
        // Adding to the exclusion list is enough. Destroying the cache at the end of this scope
        // writes the list.
        cache.Cache().Exclusions().push_back("Generated.pas");
    } // shutdown saves the changed list and writes the settings file
    THostPlatform settings(THostFolders::UnderHome(home));
    const std::string key = DefaultSettingsKey() + "\\ExcludedModules";
    // The list is stored as a Count value plus one value per index, under ExcludedModules in the
    // settings key.
    EXPECT_EQ(settings.Registry().ReadValue(TRegistryRoot::rrCurrentUser, key, "Count"), "1");
    EXPECT_EQ(settings.Registry().ReadValue(TRegistryRoot::rrCurrentUser, key, "0"),
              "Generated.pas");
    THostModuleCache cache(host, &settings, Settings());
    EXPECT_EQ(cache.Cache().Exclusions(), std::vector<std::string>{"Generated.pas"});
}

TEST_F(CacheHostTest, ProjectFilesAreTheProjectAndItsUnits) {
    std::string project = dir.File("App.dpr");
    // With LoadProjectFiles on, announcing the active project caches both the .dpr and the unit
    // named in its "in" clause.
    WriteFile(project, "program App;\nuses\n  Shapes in 'Shapes.pas',\n  SysUtils;\nbegin\nend.\n");
    options.LoadProjectFiles = true;
    options.LoadEditorFiles = false;
    THostModuleCache cache(host, nullptr, Settings());
    host.Open(project);
    cache.Cache().ActiveProjectChanged();
    EXPECT_NE(cache.Cache().FindModule(project), nullptr);
    EXPECT_NE(cache.Cache().FindModule(unit), nullptr);
}

TEST(KnownModulesFileNameTest, RemovesTheBlanksOfTheIdeTitle) {
    // The blank in "BDS 12" is removed, giving /data/BDS12_known_modules.xml.
    EXPECT_EQ(KnownModulesFileName("/data", "BDS 12"), "/data/BDS12_known_modules.xml");
}

} // namespace
} // namespace wf::test
