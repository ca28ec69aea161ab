#pragma once
// Section/name/value stores: over an ini file or over a key of the registry.
#include "settings/ini_file.h"
#include "settings/platform.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace wf {

using TSectionValues = std::vector<std::pair<std::string, std::string>>;
// Tells the user about a settings file that could not be used.
using TSettingsReporter = std::function<void(const std::string& message)>;

class TStore {
public:
    virtual ~TStore() = default;
    virtual std::string Name() const = 0;
    virtual std::string ReadString(const std::string& section, const std::string& name,
                                   const std::string& defaultValue) = 0;
    virtual void EraseSection(const std::string& section) = 0;
    // Makes the written values durable; answers false with a reason when that failed.
    virtual bool Flush(std::string& error) = 0;
    virtual void WriteString(const std::string& section, const std::string& name,
                             const std::string& value) = 0;
    virtual bool ValueExists(const std::string& section, const std::string& name) = 0;
    virtual std::vector<std::string> ReadSection(const std::string& section) = 0;
    virtual bool SectionExists(const std::string& section) = 0;
    virtual bool DeleteValue(const std::string& section, const std::string& name) = 0;
    virtual TSectionValues ReadSectionValues(const std::string& section) = 0;
};

// The message shown once for a settings file that could not be used. Only a program that saves
// settings keeps the file aside (as `badFileName`); one that never saves leaves it alone. The
// registry file holds the key bindings too, and says so.
struct TSettingsFileProblem {
    std::string FileName;
    std::string Reason;
    std::string BadFileName; // empty: "<FileName>.bad"
    bool SavesSettings = true;
    bool HoldsKeyBindings = false;
};
std::string SettingsFileProblemMessage(const TSettingsFileProblem& problem);

class TIniStore : public TStore {
public:
    // A missing file gives an empty store; an unusable one is reported through `reporter`.
    explicit TIniStore(std::string fileName, TSettingsReporter reporter = {});
    // Why the file could not be used; empty when it could (or is missing).
    const std::string& LoadError() const { return ini_.LoadError(); }
    std::string Name() const override { return ini_.FileName(); }
    std::string ReadString(const std::string& section, const std::string& name,
                           const std::string& defaultValue) override;
    void EraseSection(const std::string& section) override { ini_.EraseSection(section); }
    bool Flush(std::string& error) override;
    void WriteString(const std::string& section, const std::string& name,
                     const std::string& value) override {
        ini_.WriteString(section, name, value);
    }
    bool ValueExists(const std::string& section, const std::string& name) override {
        return ini_.ValueExists(section, name);
    }
    std::vector<std::string> ReadSection(const std::string& section) override {
        return ini_.ReadSection(section);
    }
    bool SectionExists(const std::string& section) override { return ini_.SectionExists(section); }
    bool DeleteValue(const std::string& section, const std::string& name) override {
        return ini_.DeleteKey(section, name);
    }
    TSectionValues ReadSectionValues(const std::string& section) override {
        return ini_.ReadSectionValues(section);
    }
    TUtf8IniFile& IniFile() { return ini_; }

private:
    TUtf8IniFile ini_;
};

// Sections are sub-keys of `key` (the empty section is the key itself); values are strings.
class TRegistryStore : public TStore {
public:
    TRegistryStore(IRegistry& registry, TRegistryRoot root, std::string key);
    std::string Name() const override { return key_; }
    std::string ReadString(const std::string& section, const std::string& name,
                           const std::string& defaultValue) override;
    void EraseSection(const std::string& section) override;
    // The substitute registry lives in a file, so flushing saves it.
    bool Flush(std::string& error) override { return registry_.Flush(error); }
    void WriteString(const std::string& section, const std::string& name,
                     const std::string& value) override;
    bool ValueExists(const std::string& section, const std::string& name) override;
    std::vector<std::string> ReadSection(const std::string& section) override;
    bool SectionExists(const std::string& section) override;
    bool DeleteValue(const std::string& section, const std::string& name) override;
    TSectionValues ReadSectionValues(const std::string& section) override;
    const std::string& Key() const { return key_; }
    // The full key of a section.
    std::string KeyOf(const std::string& section) const;

private:
    IRegistry& registry_;
    TRegistryRoot root_;
    std::string key_;
};

// Joins registry key parts with single backslashes ("A\" + "\B" gives "A\B").
std::string JoinKey(std::string_view a, std::string_view b);

} // namespace wf
