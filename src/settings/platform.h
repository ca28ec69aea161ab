#pragma once
// What the settings need from the platform: a registry-like key/value tree, the application-data
// folders, the installation folders, default names, and a way to tell the user about a problem.
// The host (src/host) implements it; tests may give their own.
#include <optional>
#include <string>
#include <vector>

namespace wf {

enum class TRegistryRoot { rrCurrentUser, rrLocalMachine };

// Keys are backslash-separated paths ("Software\Vellum\Rook\11.0\Options"); key and value names
// compare without regard to case; every value is a string.
class IRegistry {
public:
    virtual ~IRegistry() = default;
    virtual bool KeyExists(TRegistryRoot root, const std::string& key) = 0;
    virtual void CreateKey(TRegistryRoot root, const std::string& key) = 0;
    // Deletes the key with its values and sub-keys.
    virtual void DeleteKey(TRegistryRoot root, const std::string& key) = 0;
    virtual std::optional<std::string> ReadValue(TRegistryRoot root, const std::string& key,
                                                 const std::string& name) = 0;
    // Creates the key when missing.
    virtual void WriteValue(TRegistryRoot root, const std::string& key, const std::string& name,
                            const std::string& value) = 0;
    virtual bool DeleteValue(TRegistryRoot root, const std::string& key,
                             const std::string& name) = 0;
    virtual std::vector<std::string> ValueNames(TRegistryRoot root, const std::string& key) = 0;
    virtual std::vector<std::string> SubKeyNames(TRegistryRoot root, const std::string& key) = 0;
    // Makes the changes durable; answers false with a reason when that failed.
    virtual bool Flush(std::string& error) = 0;
};

class ISettingsPlatform {
public:
    virtual ~ISettingsPlatform() = default;
    virtual IRegistry& Registry() = 0;
    // The user's roaming and local application-data folders (no trailing separator).
    virtual std::string RoamingAppDataDir() const = 0;
    virtual std::string LocalAppDataDir() const = 0;
    // Where the program is installed, and the folder of its shipped data files.
    virtual std::string ProgramFilesDir() const = 0;
    virtual std::string InstalledDataDir() const = 0;
    virtual std::string DefaultFontName() const = 0;
    virtual std::string DefaultThemeName() const = 0;
    // Shows a message to the user (a message box in a desktop host, stderr in the tool).
    virtual void ShowMessage(const std::string& text) = 0;
};

// The platform the settings singletons use. Set once by the host at start-up.
ISettingsPlatform* SettingsPlatform();
void SetSettingsPlatform(ISettingsPlatform* platform);

} // namespace wf
