#include "analysis/project_file.h"

#include "common/text.h"
#include "common/text_loading.h"

#include <map>

namespace wf {

namespace {

using TSection = std::vector<std::pair<std::string, std::string>>;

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
    for (const auto& rawLine : SplitLines(text)) {
        std::string_view line = TrimView(rawLine);
        if (line.empty() || line[0] == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            current = &sections[UpperCase(line.substr(1, line.size() - 2))];
            continue;
        }
        size_t eq = line.find('=');
        if (!current || eq == std::string_view::npos) continue;
        current->emplace_back(Trim(line.substr(0, eq)), std::string(line.substr(eq + 1)));
    }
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
    if (auto v = Value(c, "CompilerVersion"); v && ParseCompilerVersion(*v, version))
        compiler.SetCompilerVersion(version);
    if (auto v = Value(c, "Defines")) compiler.SetDefines(*v);
    if (auto v = Value(c, "IfExpressions")) compiler.SetIfExpressions(*v);
    if (auto v = Value(c, "CompilerSwitches")) compiler.SetCompilerSwitches(*v);
}

bool TIniProjectFileStore::Load(const std::string& fileName, TProjectContext& project,
                                std::string& error) {
    LoadResult r = LoadTextFile(fileName);
    if (!r.decoded) {
        error = r.error;
        return false;
    }
    ProjectFromIniText(r.decoded->text, project);
    return true;
}

bool TIniProjectFileStore::Save(const std::string& fileName, const TProjectContext& project,
                                std::string& error) {
    return WriteFileAtomic(fileName, ProjectToIniText(project), error);
}

} // namespace wf
