/*
 * Converts a TProjectContext to and from ini text, and loads and saves it as a project file
 * through a TConfigStore over an ini store. Both directions use the sections "Project" and
 * "Compiler" with the same keys. The compiler version is written by its name and read back through
 * ParseCompilerVersion. Reading changes only the properties whose keys are present, so anything
 * absent keeps what the project already holds.
 */
#include "analysis/project_file.h"

#include "common/format.h"
#include "common/text.h"
#include "common/text_loading.h"
#include "settings/config_store.h"
#include "settings/stores.h"

#include <filesystem>

#include <map>

namespace wf {

namespace {

using TSection = std::vector<std::pair<std::string, std::string>>;

// Linear search ignoring case; with a duplicated key the first occurrence wins, and an absent key
// gives null.
const std::string* Value(const TSection& section, std::string_view name) {
    for (const auto& [key, value] : section)
        if (SameText(key, name)) return &value;
    return nullptr;
}

} // namespace

std::string ProjectToIniText(const TProjectContext& project) {
    const TCompilerContext& c = project.Compiler();
    std::string s = "[Project]\n";
    auto add = [&s](const char* name, const std::string& value) {
        s += name;
        s += '=';
        s += value;
        s += '\n';
    };
    add("RootFile", project.RootFile());
    add("SearchPath", project.SearchPath());
    add("NamespacePrefixes", project.NamespacePrefixes());
    add("DefaultNamespace", project.DefaultNamespace());
    add("UnitAliases", project.UnitAliases());
    add("LDPFile", project.LDPFile());
    s += "\n[Compiler]\n";
    add("CompilerVersion", CompilerVersionInfo(c.CompilerVersion()).Name);
    add("Defines", c.Defines());
    add("IfExpressions", c.IfExpressions());
    add("CompilerSwitches", c.CompilerSwitches());
    return s;
}

void ProjectFromIniText(const std::string& text, TProjectContext& project) {
    std::map<std::string, TSection> sections;
    TSection* current = nullptr;
    // Blank lines and lines starting with ";" are skipped. Key lines before any section header, or
    // lines without "=", are ignored.
    for (const auto& rawLine : SplitLines(text)) {
        std::string_view line = TrimView(rawLine);
        if (line.empty() || line[0] == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            // Section names are upper-cased, so "[project]" and "[Project]" fill the same section,
            // and a header seen twice appends to it.
            current = &sections[UpperCase(line.substr(1, line.size() - 2))];
            continue;
        }
        size_t eq = line.find('=');
        if (!current || eq == std::string_view::npos) continue;
        // Only the line's ends were trimmed, so "RootFile = x.dpr" gives the value " x.dpr". The
        // list setters trim their entries; SetRootFile and SetLDPFile take the value as it is.
        current->emplace_back(Trim(line.substr(0, eq)), std::string(line.substr(eq + 1)));
    }
    // operator[] creates an empty section when the text has none, so every lookup below finds
    // nothing and the project is left unchanged.
    const TSection& p = sections["PROJECT"];
    if (auto v = Value(p, "RootFile")) project.SetRootFile(*v);
    if (auto v = Value(p, "SearchPath")) project.SetSearchPath(*v);
    if (auto v = Value(p, "NamespacePrefixes")) project.SetNamespacePrefixes(*v);
    if (auto v = Value(p, "DefaultNamespace")) project.SetDefaultNamespace(*v);
    if (auto v = Value(p, "UnitAliases")) project.SetUnitAliases(*v);
    if (auto v = Value(p, "LDPFile")) project.SetLDPFile(*v);
    const TSection& c = sections["COMPILER"];
    TCompilerContext& compiler = project.Compiler();
    TCompilerVersion version{};
    // A version that does not parse is ignored here and the current version kept, unlike Load,
    // which fails on it.
    if (auto v = Value(c, "CompilerVersion"); v && ParseCompilerVersion(*v, version))
        compiler.SetCompilerVersion(version);
    if (auto v = Value(c, "Defines")) compiler.SetDefines(*v);
    if (auto v = Value(c, "IfExpressions")) compiler.SetIfExpressions(*v);
    if (auto v = Value(c, "CompilerSwitches")) compiler.SetCompilerSwitches(*v);
}

namespace {

// Values are read with a default no file holds, so that a missing value keeps the project's own.
constexpr const char* kMissing = "\x01";

template <class Setter>
void ReadValue(TConfigStore& store, const char* section, const char* name, Setter set) {
    // Comparing against the sentinel tells an absent key from an empty one: "Defines=" still calls
    // the setter, with an empty string.
    std::string value = store.ReadString(section, name, kMissing);
    if (value != kMissing) set(value);
}

} // namespace

bool TIniProjectFileStore::Load(const std::string& fileName, TProjectContext& project,
                                std::string& error) {
    std::error_code ec;
    // A missing path, or one that is not a regular file, fails before any store is opened, and the
    // project is left untouched.
    if (!std::filesystem::is_regular_file(fileName, ec)) {
        error = "No such file";
        return false;
    }
    // A project file is not a settings file: its problem is told as a reason, without the
    // settings' promise of keeping it aside.
    auto ini = std::make_unique<TIniStore>(fileName);
    if (!ini->LoadError().empty()) {
        error = ini->LoadError();
        return false;
    }
    TConfigStore store(std::move(ini));
    ReadValue(store, "Project", "RootFile", [&](auto& v) { project.SetRootFile(v); });
    ReadValue(store, "Project", "SearchPath", [&](auto& v) { project.SetSearchPath(v); });
    ReadValue(store, "Project", "NamespacePrefixes",
              [&](auto& v) { project.SetNamespacePrefixes(v); });
    ReadValue(store, "Project", "DefaultNamespace",
              [&](auto& v) { project.SetDefaultNamespace(v); });
    ReadValue(store, "Project", "UnitAliases", [&](auto& v) { project.SetUnitAliases(v); });
    ReadValue(store, "Project", "LDPFile", [&](auto& v) { project.SetLDPFile(v); });
    TCompilerContext& compiler = project.Compiler();
    // An empty version keeps the current one. A non-empty one that does not parse fails the load
    // after the Project section has already been applied, so those properties stay changed.
    bool versionKnown = true;
    ReadValue(store, "Compiler", "CompilerVersion", [&](auto& v) {
        TCompilerVersion version{};
        if (ParseCompilerVersion(v, version))
            compiler.SetCompilerVersion(version);
        else if (!Trim(v).empty()) {
            // A misspelt version would silently simulate another compiler.
            error = Format("unknown CompilerVersion \"%s\"; known: %s", v, CompilerVersionNames());
            versionKnown = false;
        }
    });
    // Defines, expressions and switches are read only once the version has been accepted.
    if (!versionKnown) return false;
    ReadValue(store, "Compiler", "Defines", [&](auto& v) { compiler.SetDefines(v); });
    ReadValue(store, "Compiler", "IfExpressions", [&](auto& v) { compiler.SetIfExpressions(v); });
    ReadValue(store, "Compiler", "CompilerSwitches",
              [&](auto& v) { compiler.SetCompilerSwitches(v); });
    return true;
}

bool TIniProjectFileStore::Save(const std::string& fileName, const TProjectContext& project,
                                std::string& error) {
    // Every key is written, empty ones included, so a later Load sets those properties back to
    // empty rather than keeping the project's values.
    TConfigStore store(std::make_unique<TIniStore>(fileName));
    const TCompilerContext& c = project.Compiler();
    store.WriteString("Project", "RootFile", project.RootFile());
    store.WriteString("Project", "SearchPath", project.SearchPath());
    store.WriteString("Project", "NamespacePrefixes", project.NamespacePrefixes());
    store.WriteString("Project", "DefaultNamespace", project.DefaultNamespace());
    store.WriteString("Project", "UnitAliases", project.UnitAliases());
    store.WriteString("Project", "LDPFile", project.LDPFile());
    store.WriteString("Compiler", "CompilerVersion", CompilerVersionInfo(c.CompilerVersion()).Name);
    store.WriteString("Compiler", "Defines", c.Defines());
    store.WriteString("Compiler", "IfExpressions", c.IfExpressions());
    store.WriteString("Compiler", "CompilerSwitches", c.CompilerSwitches());
    // Flush decides the outcome: its result and error are the save's.
    return store.Flush(error);
}

} // namespace wf
