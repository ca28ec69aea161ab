/*
 * Provides two backing stores, one over an INI file and one over the registry, together with key
 * joining and the text shown when a settings file cannot be used. The registry store resolves
 * every section to a key below its root key through JoinKey and forwards each call to IRegistry.
 * The INI store forwards to its file object and reports a load error once, at construction.
 */
#include "settings/stores.h"

#include "common/format.h"

namespace wf {

std::string SettingsFileProblemMessage(const TSettingsFileProblem& problem) {
    const char* what = problem.HoldsKeyBindings ? "settings and key bindings" : "settings";
    // When the file will not be overwritten, the defaults apply only in memory; otherwise the
    // message names where the old file will go.
    if (!problem.SavesSettings)
        return Format("The settings file %s cannot be used: %s.\r\nThe default %s are used; the "
                      "file is left as it is.",
                      problem.FileName, problem.Reason, what);
    const std::string bad =
        problem.BadFileName.empty() ? problem.FileName + ".bad" : problem.BadFileName;
    return Format("The settings file %s cannot be used: %s.\r\nYour %s were reset to their "
                  "defaults; the old file is kept as %s when settings are saved.",
                  problem.FileName, problem.Reason, what, bad);
}

TIniStore::TIniStore(std::string fileName, TSettingsReporter reporter)
    : ini_(std::move(fileName), TIniFileFormat::iffPlain) {
    // Nothing is reported without a reporter, or when loading left no error text.
    if (!ini_.LoadError().empty() && reporter)
        reporter(
            SettingsFileProblemMessage({ini_.FileName(), ini_.LoadError(), ini_.BadFileName()}));
}

std::string TIniStore::ReadString(const std::string& section, const std::string& name,
                                  const std::string& defaultValue) {
    return ini_.ReadString(section, name, defaultValue);
}

bool TIniStore::Flush(std::string& error) {
    return ini_.Save(error);
}

std::string JoinKey(std::string_view a, std::string_view b) {
    while (!a.empty() && a.back() == '\\') a.remove_suffix(1);
    while (!b.empty() && b.front() == '\\') b.remove_prefix(1);
    while (!b.empty() && b.back() == '\\') b.remove_suffix(1);
    if (a.empty()) return std::string(b);
    if (b.empty()) return std::string(a);
    return std::string(a) + "\\" + std::string(b);
}

TRegistryStore::TRegistryStore(IRegistry& registry, TRegistryRoot root, std::string key)
    : registry_(registry), root_(root), key_(JoinKey(key, "")) {}

std::string TRegistryStore::KeyOf(const std::string& section) const {
    return JoinKey(key_, section);
}

std::string TRegistryStore::ReadString(const std::string& section, const std::string& name,
                                       const std::string& defaultValue) {
    auto v = registry_.ReadValue(root_, KeyOf(section), name);
    // A missing value yields the caller's default.
    return v ? *v : defaultValue;
}

void TRegistryStore::EraseSection(const std::string& section) {
    registry_.DeleteKey(root_, KeyOf(section));
}

void TRegistryStore::WriteString(const std::string& section, const std::string& name,
                                 const std::string& value) {
    registry_.WriteValue(root_, KeyOf(section), name, value);
}

bool TRegistryStore::ValueExists(const std::string& section, const std::string& name) {
    return registry_.ReadValue(root_, KeyOf(section), name).has_value();
}

std::vector<std::string> TRegistryStore::ReadSection(const std::string& section) {
    return registry_.ValueNames(root_, KeyOf(section));
}

bool TRegistryStore::SectionExists(const std::string& section) {
    return registry_.KeyExists(root_, KeyOf(section));
}

bool TRegistryStore::DeleteValue(const std::string& section, const std::string& name) {
    return registry_.DeleteValue(root_, KeyOf(section), name);
}

TSectionValues TRegistryStore::ReadSectionValues(const std::string& section) {
    TSectionValues values;
    // The key is computed once; a value that disappears between listing and reading comes back as
    // an empty string.
    std::string key = KeyOf(section);
    for (const std::string& name : registry_.ValueNames(root_, key))
        values.emplace_back(name, registry_.ReadValue(root_, key, name).value_or(""));
    return values;
}

} // namespace wf
