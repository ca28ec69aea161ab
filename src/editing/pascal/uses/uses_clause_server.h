#pragma once
// Named lists of units that a command adds to a uses clause in one step, kept in the file
// "SharedSettings.ini" of the settings folder (section "UsesClausePresets", one line per preset:
// name=scope=Unit1,Unit2,...). The scope "public" targets the interface clause, any other the
// implementation clause.
#include "engine/model/model_types.h"

#include <string>
#include <vector>

namespace wf {

class TPascalModuleEditor;

struct TUsesClausePreset {
    std::string Name;
    bool Public = true;
    std::vector<std::string> Units;

    TModuleSectionKind Section() const { return Public ? msInterface : msImplementation; }
};

struct TPresetMenuEntry {
    std::string Caption;
    std::string Hint;
};

inline constexpr const char* kSharedSettingsFile = "SharedSettings.ini";
inline constexpr const char* kUsesPresetsSection = "UsesClausePresets";

class TUsesClauseServer {
public:
    // `settingsFolder` holds "SharedSettings.ini".
    explicit TUsesClauseServer(std::string settingsFolder);

    // The presets; when the file has none, the two defaults are written first. A file that
    // cannot be read or written is described by LastError and the defaults are used.
    const std::vector<TUsesClausePreset>& Presets();
    const TUsesClausePreset* Find(const std::string& name);
    void SetPresets(std::vector<TUsesClausePreset> presets);
    const std::string& LastError() const { return error_; }

    // One "@Add to <section> uses|<units>" entry per preset, then "@Edit Presets|...".
    std::vector<TPresetMenuEntry> MenuEntries();
    // Adds the preset's units to its clause; answers the units added.
    static std::vector<std::string> Apply(const TUsesClausePreset& preset,
                                          TPascalModuleEditor& editor);

private:
    void Load();
    void Save();

    std::string fileName_;
    std::vector<TUsesClausePreset> presets_;
    bool loaded_ = false;
    std::string error_;
};

} // namespace wf
