#pragma once
// The settings' view of the headless host: its folders, its registry and its message sink.
#include "host/file_registry.h"
#include "host/host_folders.h"
#include "settings/platform.h"

#include <functional>
#include <string>
#include <vector>

namespace wf {

class THostPlatform : public ISettingsPlatform {
public:
    using TMessageSink = std::function<void(const std::string&)>;
    // Messages go to `sink`; without one they are written to standard error. A program that
    // never saves settings says so, so that messages promise nothing about saving.
    explicit THostPlatform(THostFolders folders, TMessageSink sink = {}, bool savesSettings = true);

    IRegistry& Registry() override { return registry_; }
    TFileRegistry& FileRegistry() { return registry_; }
    std::string RoamingAppDataDir() const override { return folders_.ConfigDir; }
    std::string LocalAppDataDir() const override { return folders_.DataDir; }
    std::string ProgramFilesDir() const override { return folders_.InstallPrefix; }
    std::string InstalledDataDir() const override { return folders_.InstalledDataDir(); }
    std::string DefaultFontName() const override { return "Sans"; }
    std::string DefaultThemeName() const override { return "Default"; }
    void ShowMessage(const std::string& text) override;
    const THostFolders& Folders() const { return folders_; }

private:
    THostFolders folders_;
    TMessageSink sink_;
    TFileRegistry registry_;
};

} // namespace wf
