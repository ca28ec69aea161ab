#pragma once
// Where the headless host keeps things. The roaming application data is the XDG configuration
// folder, the local application data the XDG data folder, and the program-files folder the
// installation prefix. WAYFINDER_HOME, when set, moves both user folders below it
// ("<home>/config", "<home>/data"), so that tests and portable setups never touch the real home.
#include <string>

namespace wf {

inline constexpr const char* kHomeVariable = "WAYFINDER_HOME";

struct THostFolders {
    std::string ConfigDir;     // roaming application data
    std::string DataDir;       // local application data
    std::string InstallPrefix; // program files

    // From WAYFINDER_HOME, else XDG_CONFIG_HOME / XDG_DATA_HOME, else below $HOME.
    static THostFolders FromEnvironment();
    // Both user folders below `home`.
    static THostFolders UnderHome(const std::string& home, const std::string& prefix = {});

    // The shipped data files: "<prefix>/share/wayfinder/data".
    std::string InstalledDataDir() const;
    // The registry files: "<config>/wayfinder/registry-current-user.ini" and the local-machine one.
    std::string CurrentUserRegistryFile() const;
    std::string LocalMachineRegistryFile() const;
};

} // namespace wf
