/*
 * Works out the host's config, data and install folders from environment variables, and the
 * registry file paths below the config folder.
 */
#include "host/host_folders.h"

#include "host/environment.h"

#ifndef WF_INSTALL_PREFIX
#define WF_INSTALL_PREFIX "/usr/local"
#endif

namespace wf {

namespace {
// An unset variable reads as empty, so unset and empty are treated alike.
std::string Env(const char* name) {
    return EnvironmentVariable(name).value_or("");
}
} // namespace

THostFolders THostFolders::UnderHome(const std::string& home, const std::string& prefix) {
    return THostFolders{home + "/config", home + "/data",
                        prefix.empty() ? std::string(WF_INSTALL_PREFIX) : prefix};
}

THostFolders THostFolders::FromEnvironment() {
    std::string home = Env(kHomeVariable);
    // WAYFINDER_HOME wins over XDG and HOME and uses the compiled-in install prefix.
    if (!home.empty()) return UnderHome(home);
    std::string userHome = Env("HOME");
    // Without HOME the folders fall back below the current directory, such as "./.config".
    if (userHome.empty()) userHome = ".";
    std::string config = Env("XDG_CONFIG_HOME");
    std::string data = Env("XDG_DATA_HOME");
    // XDG asks to ignore relative folders.
    if (config.empty() || config[0] != '/') config = userHome + "/.config";
    if (data.empty() || data[0] != '/') data = userHome + "/.local/share";
    return THostFolders{config, data, WF_INSTALL_PREFIX};
}

std::string THostFolders::InstalledDataDir() const {
    return InstallPrefix + "/share/wayfinder/data";
}

std::string THostFolders::CurrentUserRegistryFile() const {
    return ConfigDir + "/wayfinder/registry-current-user.ini";
}

std::string THostFolders::LocalMachineRegistryFile() const {
    return ConfigDir + "/wayfinder/registry-local-machine.ini";
}

} // namespace wf
