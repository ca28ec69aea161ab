/*
 * Emulates a registry with two sealed INI files, one for the current-user root and one for local
 * machine. Keys are backslash-separated section names, and values are entries in those sections.
 * Every key is normalized before use, and sub-keys are found by matching prefixes against the
 * section names. Changes stay in memory until Flush saves each changed file. Load problems go to
 * the reporter at construction and on Reload.
 */
#include "host/file_registry.h"

#include "common/text.h"

namespace wf {

// Leading, doubled and trailing backslashes are dropped: "\A\\B\" becomes "A\B".
std::string NormalizeKey(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '\\' && (out.empty() || out.back() == '\\')) continue;
        out += c;
    }
    if (!out.empty() && out.back() == '\\') out.pop_back();
    return out;
}

TFileRegistry::TFileRegistry(std::string currentUserFile, std::string localMachineFile,
                             TSettingsReporter reporter, bool savesSettings)
    : currentUser_(std::move(currentUserFile), TIniFileFormat::iffSealed),
      localMachine_(std::move(localMachineFile), TIniFileFormat::iffSealed),
      reporter_(std::move(reporter)), savesSettings_(savesSettings) {
    Report(currentUser_);
    Report(localMachine_);
}

void TFileRegistry::Report(TUtf8IniFile& file) {
    // Only the current-user file is flagged in the problem message as holding key bindings.
    if (!file.LoadError().empty() && reporter_)
        reporter_(SettingsFileProblemMessage({file.FileName(), file.LoadError(), file.BadFileName(),
                                              savesSettings_,
                                              /*HoldsKeyBindings=*/&file == &currentUser_}));
}

void TFileRegistry::Reload() {
    currentUser_.Load();
    localMachine_.Load();
    Report(currentUser_);
    Report(localMachine_);
}

TUtf8IniFile& TFileRegistry::RootFile(TRegistryRoot root) {
    // Any root other than current user maps to the local-machine file.
    return root == TRegistryRoot::rrCurrentUser ? currentUser_ : localMachine_;
}

bool TFileRegistry::KeyExists(TRegistryRoot root, const std::string& key) {
    std::string k = NormalizeKey(key);
    TUtf8IniFile& file = RootFile(root);
    if (file.SectionExists(k)) return true;
    // A key exists too when only its sub-keys hold values.
    std::string prefix = k + "\\";
    // A section "A\B" on its own makes key "A" exist.
    for (const std::string& s : file.Sections())
        if (StartsWithText(s, prefix)) return true;
    return false;
}

void TFileRegistry::CreateKey(TRegistryRoot root, const std::string& key) {
    RootFile(root).AddSection(NormalizeKey(key));
}

void TFileRegistry::DeleteKey(TRegistryRoot root, const std::string& key) {
    std::string k = NormalizeKey(key);
    if (k.empty()) return; // never the whole root
    // Removes the key's section together with every section below it, splitting names at
    // backslashes.
    if (KeyExists(root, k)) RootFile(root).EraseSectionTree(k, '\\');
}

std::optional<std::string> TFileRegistry::ReadValue(TRegistryRoot root, const std::string& key,
                                                    const std::string& name) {
    const std::string* v = RootFile(root).FindValue(NormalizeKey(key), name);
    return v ? std::optional<std::string>(*v) : std::nullopt;
}

void TFileRegistry::WriteValue(TRegistryRoot root, const std::string& key, const std::string& name,
                               const std::string& value) {
    RootFile(root).WriteString(NormalizeKey(key), name, value);
}

bool TFileRegistry::DeleteValue(TRegistryRoot root, const std::string& key,
                                const std::string& name) {
    return RootFile(root).DeleteKey(NormalizeKey(key), name);
}

std::vector<std::string> TFileRegistry::ValueNames(TRegistryRoot root, const std::string& key) {
    return RootFile(root).ReadSection(NormalizeKey(key));
}

std::vector<std::string> TFileRegistry::SubKeyNames(TRegistryRoot root, const std::string& key) {
    std::string k = NormalizeKey(key);
    // An empty key lists the top-level keys, because an empty prefix matches every section.
    std::string prefix = k.empty() ? std::string() : k + "\\";
    std::vector<std::string> names;
    for (const std::string& s : RootFile(root).Sections()) {
        // The key's own section is skipped, so only names below it count.
        if (!StartsWithText(s, prefix) || s.size() == prefix.size()) continue;
        std::string rest = s.substr(prefix.size());
        // Only the first segment below the key is a child: under "A", sections "A\B\C" and "A\B"
        // both give "B", listed once.
        std::string child = rest.substr(0, rest.find('\\'));
        bool known = false;
        for (const auto& n : names) known = known || SameText(n, child);
        if (!known) names.push_back(child);
    }
    return names;
}

bool TFileRegistry::Flush(std::string& error) {
    bool ok = true;
    // Both files are tried even when the first fails, and unchanged files are not rewritten.
    for (TUtf8IniFile* file : {&currentUser_, &localMachine_}) {
        if (!file->HasChanges()) continue;
        std::string e;
        if (!file->Save(e)) {
            ok = false;
            // Errors from both files are joined with CRLF.
            error += (error.empty() ? "" : "\r\n") + e;
        }
    }
    return ok;
}

} // namespace wf
