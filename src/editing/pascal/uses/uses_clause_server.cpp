/*
 * Keeps the uses-clause presets in memory and loads them from the shared settings ini file on
 * first access. Every change writes the whole presets section back. Loading parses each
 * "scope=units" value and falls back to the built-in defaults when the section is empty. Presets,
 * Find and MenuEntries all go through that first load, and Apply hands a preset's units and
 * section to the module editor.
 */
#include "editing/pascal/uses/uses_clause_server.h"

#include "common/format.h"
#include "common/text.h"
#include "editing/pascal/generation/source_generation_messages.h"
#include "editing/pascal/pascal_module_editor.h"
#include "settings/ini_file.h"

namespace wf {

namespace {

std::vector<TUsesClausePreset> DefaultPresets() {
    return {{"Forms",
             true,
             {"Windows", "Messages", "SysUtils", "Classes", "Graphics", "Controls", "Forms",
              "Dialogs"}},
            {"Component", true, {"Windows", "Messages", "SysUtils", "Classes"}}};
}

} // namespace

TUsesClauseServer::TUsesClauseServer(std::string settingsFolder) {
    // The slash is added only when missing, and an empty folder leaves a bare file name.
    if (!settingsFolder.empty() && settingsFolder.back() != '/') settingsFolder += '/';
    fileName_ = settingsFolder + kSharedSettingsFile;
}

void TUsesClauseServer::Load() {
    // The presets count as loaded before the read, so a failed read is not retried by later calls.
    loaded_ = true;
    presets_.clear();
    TUtf8IniFile ini(fileName_);
    ini.Load();
    error_ = ini.LoadError();
    for (const auto& [name, value] : ini.ReadSectionValues(kUsesPresetsSection)) {
        TUsesClausePreset preset;
        preset.Name = name;
        const size_t eq = value.find('=');
        // The value holds "scope=units". Without '=' the scope is empty, which makes Public false,
        // and the whole value is the unit list. For example, "public=Windows, SysUtils" gives
        // Public true and the units Windows and SysUtils.
        const std::string scope = Trim(value.substr(0, eq == std::string::npos ? 0 : eq));
        preset.Public = SameText(scope, "public");
        for (const std::string& unit :
             Split(eq == std::string::npos ? value : value.substr(eq + 1), ','))
            if (!Trim(unit).empty()) preset.Units.push_back(Trim(unit));
        presets_.push_back(std::move(preset));
    }
    // The defaults are written back only when the file was read without error, so a file that
    // failed to load is not overwritten.
    if (presets_.empty()) {
        presets_ = DefaultPresets();
        if (error_.empty()) Save();
    }
}

void TUsesClauseServer::Save() {
    TUtf8IniFile ini(fileName_);
    ini.Load();
    // Rereading the file first keeps its other sections as they are; only the presets section is
    // rebuilt.
    ini.EraseSection(kUsesPresetsSection);
    for (const TUsesClausePreset& p : presets_)
        ini.WriteString(kUsesPresetsSection, p.Name,
                        std::string(p.Public ? "public" : "Private") + "=" + Join(p.Units, ","));
    std::string error;
    // A successful save leaves error_ as it was, so an earlier load error stays reported.
    if (!ini.Save(error)) error_ = error;
}

const std::vector<TUsesClausePreset>& TUsesClauseServer::Presets() {
    if (!loaded_) Load();
    return presets_;
}

const TUsesClausePreset* TUsesClauseServer::Find(const std::string& name) {
    for (const TUsesClausePreset& p : Presets())
        if (SameText(p.Name, name)) return &p;
    return nullptr;
}

void TUsesClauseServer::SetPresets(std::vector<TUsesClausePreset> presets) {
    presets_ = std::move(presets);
    loaded_ = true;
    Save();
}

std::vector<TPresetMenuEntry> TUsesClauseServer::MenuEntries() {
    std::vector<TPresetMenuEntry> entries;
    for (const TUsesClausePreset& p : Presets()) {
        const std::string text =
            Format(genmsg::kAddToUsesCaption, p.Public ? "interface" : "implementation",
                   Join(p.Units, ","));
        // Caption and hint are split at the first '|'. Without one, the caption is the whole text,
        // and since npos + 1 wraps to 0 the hint is the whole text as well.
        const size_t bar = text.find('|');
        entries.push_back({text.substr(0, bar), text.substr(bar + 1)});
    }
    const std::string edit = genmsg::kEditPresetsCaption;
    entries.push_back({edit.substr(0, edit.find('|')), edit.substr(edit.find('|') + 1)});
    return entries;
}

std::vector<std::string> TUsesClauseServer::Apply(const TUsesClausePreset& preset,
                                                  TPascalModuleEditor& editor) {
    return editor.AddUnitsToUses(preset.Units, preset.Section());
}

} // namespace wf
