#pragma once
// The settings key and the folders of the system: application data (roaming and local, per
// product version) and the shared folder of all the vendor's tools. Each folder is created on
// first use, checked once per run; a folder that cannot be created is reported and the system
// goes on.
#include "settings/platform.h"

#include <optional>
#include <string>

namespace wf {

inline constexpr const char* kRookKey = "Software\\Vellum\\Rook";
inline constexpr int kRookVersion = 11;
inline constexpr int kIdeVersion = 12;
inline constexpr const char* kSharedKey = "Software\\Vellum\\Shared";

// "Software\Vellum\Rook\11.0".
std::string DefaultSettingsKey();
// "BDS 12".
std::string DefaultIdeTitle();
// A backslash and the IDE title.
std::string IdeSubKey(const std::string& ideTitle = DefaultIdeTitle());

class TSettingsFolders {
public:
    explicit TSettingsFolders(ISettingsPlatform& platform);
    // "<roaming>/VellumTools/Wayfinder/11.0/", created on first use.
    const std::string& AppDataDir();
    const std::string& LocalAppDataDir();
    // The shared root with a trailing separator; see SharedDir in the implementation.
    const std::string& SharedDir();
    std::string TemplatesDir() { return SharedDir() + "Templates/"; }

private:
    const std::string& Ensure(std::optional<std::string>& cache, std::string dir,
                              const char* failureFormat);
    ISettingsPlatform& platform_;
    std::optional<std::string> appData_, localAppData_, shared_;
};

// Ensures a trailing "/".
std::string WithTrailingSeparator(std::string dir);

} // namespace wf
