// The cache follows the option objects: every setting it reads, live.
#include "host/cache_host_options.h"
#include "settings/debug_options.h"
#include "settings/rook_options.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

// CacheSettingsOf keeps references to the option objects, so each call to Options() reflects
// changes made after the source was built.
TEST(CacheHostOptionsTest, SettingsAreReadFromTheOptionObjectsEachTime) {
    TRookOptions options;
    TDebugOptions debug;
    TCacheSettingsSource source = CacheSettingsOf(options, debug);
    TCacheOptions defaults = source.Options();
    EXPECT_EQ(defaults.ModifiedSyncDelay, 2500);
    EXPECT_EQ(defaults.ProjectOpenDelay, 1000);
    EXPECT_TRUE(defaults.LoadEditorFiles);
    EXPECT_FALSE(defaults.LoadProjectFiles);
    EXPECT_TRUE(defaults.UsePackageInfo);

    // The options cap the delay, so 20000 is read back as 10000.
    options.SetModifiedSyncDelay(20000); // clamped by the options
    options.SetProjectOpenDelay(0);
    options.SetLoadEditorFiles(false);
    options.SetLoadProjectFiles(true);
    options.SetPersistentModuleInfo(false);
    options.SetUsePackageInfo(false);
    debug.SetCreateThread(false);
    debug.SetCheckTimeStamps(false);
    TCacheOptions changed = source.Options();
    EXPECT_EQ(changed.ModifiedSyncDelay, 10000);
    EXPECT_EQ(changed.ProjectOpenDelay, 0);
    EXPECT_FALSE(changed.LoadEditorFiles);
    EXPECT_TRUE(changed.LoadProjectFiles);
    EXPECT_FALSE(changed.PersistentModuleInfo);
    EXPECT_FALSE(changed.UsePackageInfo);
    TCacheDebugSwitches switches = source.DebugSwitches();
    EXPECT_FALSE(switches.CreateThread);
    EXPECT_FALSE(switches.CheckTimeStamps);
    // BkGndParsing was never changed, so its default of true is still what is read.
    EXPECT_TRUE(switches.BkGndParsing);
}

} // namespace
} // namespace wf
