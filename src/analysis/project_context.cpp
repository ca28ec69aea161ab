#include "analysis/project_context.h"

#include "analysis/file_lookup.h"
#include "common/text.h"

#include <filesystem>

namespace wf {

TProjectContext::TProjectContext() {
    Clear();
}

void TProjectContext::Clear() {
    rootFile_.clear();
    projectFolder_.clear();
    searchPath_.clear();
    namespacePrefixes_.clear();
    SetUnitAliases(kDefaultUnitAliases);
    defaultNamespace_.clear();
    ldpFile_.clear();
    compiler_.Clear();
    compiler_.SetCompilerVersion(TCompilerContext().CompilerVersion());
    searchFolders_.clear();
    resolvedPrefixes_.clear();
}

void TProjectContext::SetRootFile(const std::string& fileName) {
    rootFile_ = fileName;
    projectFolder_ = fileName.empty() ? std::string() : FolderOf(MakeAbsolutePath(fileName, {}));
}

void TProjectContext::SetDefaultNamespace(std::string_view ns) {
    defaultNamespace_ = Trim(ns);
}

std::vector<std::string> TProjectContext::UniqueList(std::string_view text) {
    std::vector<std::string> list;
    for (const auto& part : Split(text, ';')) {
        std::string item = Trim(part);
        if (item.empty()) continue;
        bool seen = false;
        for (const auto& existing : list)
            if (SameText(existing, item)) seen = true;
        if (!seen) list.push_back(std::move(item));
    }
    return list;
}

std::string TProjectContext::JoinList(const std::vector<std::string>& list) {
    return Join(list, ";");
}

std::string TProjectContext::ResolveAlias(const std::string& unitName) const {
    for (const auto& pair : unitAliases_) {
        size_t eq = pair.find('=');
        if (eq == std::string::npos) continue;
        if (SameText(TrimView(std::string_view(pair).substr(0, eq)), unitName))
            return Trim(std::string_view(pair).substr(eq + 1));
    }
    return unitName;
}

void TProjectContext::ResolveSearchPath(IPathExpander& expander,
                                        std::vector<std::string>* missing) {
    searchFolders_.clear();
    TFileLookup lookup;
    for (const auto& entry : searchPath_) {
        std::string expanded = Trim(expander.Expand(entry, compiler_.CompilerVersion()));
        if (expanded.empty()) continue;
        std::string folder = lookup.FindFolder(MakeAbsolutePath(expanded, projectFolder_));
        if (folder.empty()) {
            if (missing) missing->push_back(entry);
            continue;
        }
        if (folder.back() != '/') folder += '/';
        bool seen = false;
        for (const auto& f : searchFolders_) seen = seen || f == folder;
        if (!seen) searchFolders_.push_back(std::move(folder));
    }
    resolvedPrefixes_.clear();
    auto addPrefix = [&](std::string p) {
        if (p.empty()) return;
        if (p.back() != '.') p += '.';
        resolvedPrefixes_.push_back(std::move(p));
    };
    for (const auto& p : namespacePrefixes_) addPrefix(p);
    addPrefix(defaultNamespace_);
}

} // namespace wf
