/*
 * Builds the settings key names and the per-user folder paths. Each getter computes its path once;
 * Ensure creates the folder, reports a failure through the platform and caches the path whether or
 * not creation worked, so later calls neither retry nor report again.
 */
#include "settings/folders.h"

#include "common/format.h"
#include "common/text.h"

#include <filesystem>

namespace wf {

std::string DefaultSettingsKey() {
    return Format("%s\\%d.0", kRookKey, kRookVersion);
}
std::string DefaultIdeTitle() {
    return Format("BDS %d", kIdeVersion);
}
std::string IdeSubKey(const std::string& ideTitle) {
    return "\\" + ideTitle;
}

std::string WithTrailingSeparator(std::string dir) {
    // An empty dir becomes "/".
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

TSettingsFolders::TSettingsFolders(ISettingsPlatform& platform) : platform_(platform) {}

const std::string& TSettingsFolders::Ensure(std::optional<std::string>& cache, std::string dir,
                                            const char* failureFormat) {
    if (cache) return *cache;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // is_directory also catches a path that exists but is not a directory.
    if (ec || !std::filesystem::is_directory(dir, ec))
        platform_.ShowMessage(Format(failureFormat, dir));
    cache = std::move(dir);
    return *cache;
}

const std::string& TSettingsFolders::AppDataDir() {
    if (appData_) return *appData_;
    std::string dir = Format("%s/%s/%s/%d.%d/", platform_.RoamingAppDataDir(), "VellumTools",
                             "Wayfinder", kRookVersion, 0);
    return Ensure(appData_, dir, "Unable to create App Data Directory:\r\n%s");
}

const std::string& TSettingsFolders::LocalAppDataDir() {
    if (localAppData_) return *localAppData_;
    std::string dir = Format("%s/%s/%s/%d.%d/", platform_.LocalAppDataDir(), "VellumTools",
                             "Wayfinder", kRookVersion, 0);
    return Ensure(localAppData_, dir, "Unable to create Local App Data Directory:\r\n%s");
}

// The "RootDir" value of the shared key, current user first, then local machine. An empty root,
// or one inside the program-files folder (where a user may not write), becomes the folder under
// the roaming application data, and that choice is written back for the current user.
const std::string& TSettingsFolders::SharedDir() {
    if (shared_) return *shared_;
    IRegistry& reg = platform_.Registry();
    std::string root =
        reg.ReadValue(TRegistryRoot::rrCurrentUser, kSharedKey, "RootDir").value_or("");
    if (root.empty())
        root = reg.ReadValue(TRegistryRoot::rrLocalMachine, kSharedKey, "RootDir").value_or("");
    // Both sides get a separator before comparing: root "/pf" matches program files "/pf", while
    // "/pfx/" does not match it.
    if (!root.empty()) root = WithTrailingSeparator(root);
    std::string programFiles = platform_.ProgramFilesDir();
    bool insideProgramFiles =
        !programFiles.empty() && StartsWithText(root, WithTrailingSeparator(programFiles));
    if (root.empty() || insideProgramFiles) {
        root = Format("%s/%s/Shared/", platform_.RoamingAppDataDir(), "VellumTools");
        // Written for the current user only, so the next run reads it first and keeps it.
        reg.WriteValue(TRegistryRoot::rrCurrentUser, kSharedKey, "RootDir", root);
    }
    return Ensure(shared_, root, "Unable to create Vellum Tools Shared Directory:\r\n%s");
}

} // namespace wf
