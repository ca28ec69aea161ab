#pragma once
// The registry of the headless host: one file-backed key/value tree per root, each key a section
// of a sealed ini file. Changes stay in memory until Flush, which merges them into the file
// under a lock (see TUtf8IniFile), so two programs keep each other's values.
#include "settings/ini_file.h"
#include "settings/platform.h"
#include "settings/stores.h"

#include <string>

namespace wf {

class TFileRegistry : public IRegistry {
public:
    // An unusable file is reported once through `reporter`, and its root starts empty. Without
    // `savesSettings` the report does not promise to keep the file aside.
    TFileRegistry(std::string currentUserFile, std::string localMachineFile,
                  TSettingsReporter reporter = {}, bool savesSettings = true);

    bool KeyExists(TRegistryRoot root, const std::string& key) override;
    void CreateKey(TRegistryRoot root, const std::string& key) override;
    void DeleteKey(TRegistryRoot root, const std::string& key) override;
    std::optional<std::string> ReadValue(TRegistryRoot root, const std::string& key,
                                         const std::string& name) override;
    void WriteValue(TRegistryRoot root, const std::string& key, const std::string& name,
                    const std::string& value) override;
    bool DeleteValue(TRegistryRoot root, const std::string& key, const std::string& name) override;
    std::vector<std::string> ValueNames(TRegistryRoot root, const std::string& key) override;
    std::vector<std::string> SubKeyNames(TRegistryRoot root, const std::string& key) override;
    bool Flush(std::string& error) override;
    // Reads both files again, dropping unsaved changes.
    void Reload();

    TUtf8IniFile& RootFile(TRegistryRoot root);

private:
    void Report(TUtf8IniFile& file);
    TUtf8IniFile currentUser_, localMachine_;
    TSettingsReporter reporter_;
    bool savesSettings_;
};

// "\A\\B\" becomes "A\B".
std::string NormalizeKey(const std::string& key);

} // namespace wf
