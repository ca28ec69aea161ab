/*
 * Holds a dependency project's settings and turns its search path into concrete folders. The list
 * setters keep ";"-separated text as trimmed entries with case-insensitive duplicates removed.
 * Clear brings back the default aliases and the compiler version of a fresh TCompilerContext.
 * ResolveSearchPath reads the search path, project folder, namespace prefixes and default
 * namespace, and rebuilds searchFolders_ and resolvedPrefixes_ from them. Those two lists do not
 * follow later edits to the settings until it runs again, or until Clear empties them.
 */
#include "analysis/project_context.h"

#include "analysis/file_lookup.h"
#include "common/text.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>

namespace wf {

namespace {

// "DIR/**" (or "DIR\**") stands for DIR and every folder below it; strips the suffix.
bool IsRecursiveEntry(std::string_view& entry) {
    if (entry.size() < 3 || !entry.ends_with("**")) return false;
    char separator = entry[entry.size() - 3];
    if (separator != '/' && separator != '\\') return false;
    entry.remove_suffix(3);
    return true;
}

// Every folder below `folder`, depth first and sorted by name so that the search order does not
// depend on the file system. Hidden folders (".git") and links to folders are left out: the
// first holds no units, the second could loop.
std::vector<std::string> SubFolders(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    std::error_code ec;
    std::vector<std::string> children;
    // An error opening or stepping through the folder ends the listing quietly, so a folder that
    // cannot be read just adds no children.
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_directory(typeError) || it->is_symlink(typeError)) continue;
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        children.push_back(it->path().string());
    }
    // Each child is followed at once by everything below it: children "a" and "b" give a, a/x,
    // a/x/y, b.
    std::sort(children.begin(), children.end());
    for (auto& child : children) {
        out.push_back(child);
        for (auto& below : SubFolders(child)) out.push_back(std::move(below));
    }
    return out;
}

} // namespace

// Delegating to Clear makes a new project and a cleared one start from the same defaults.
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
    // Takes the version of a default-constructed context, so a cleared project simulates the same
    // compiler as a new one.
    compiler_.SetCompilerVersion(TCompilerContext().CompilerVersion());
    searchFolders_.clear();
    resolvedPrefixes_.clear();
}

void TProjectContext::SetRootFile(const std::string& fileName) {
    rootFile_ = fileName;
    // An empty root leaves the project folder empty, and ResolveSearchPath then uses that empty
    // folder as the base for relative entries.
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
        // The first spelling is the one kept: "Src; src;;Lib" gives ["Src", "Lib"], and the empty
        // item left by ";;" is dropped.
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
    // Aliases are "Name=Target" pairs and the first one whose name matches, ignoring case, wins.
    // Entries without "=" are skipped. With the defaults, "WinProcs" resolves to "Windows".
    for (const auto& pair : unitAliases_) {
        size_t eq = pair.find('=');
        if (eq == std::string::npos) continue;
        if (SameText(TrimView(std::string_view(pair).substr(0, eq)), unitName))
            return Trim(std::string_view(pair).substr(eq + 1));
    }
    return unitName;
}

void TProjectContext::ResolveSearchPath(IPathExpander& expander, std::vector<std::string>* missing,
                                        TFileLookup* sharedLookup) {
    searchFolders_.clear();
    TFileLookup ownLookup;
    // A shared lookup keeps the folders it reads beyond this call; otherwise a local one serves
    // only this resolution.
    TFileLookup& lookup = sharedLookup ? *sharedLookup : ownLookup;
    // Folders are compared as exact strings once a trailing "/" is added. A folder reached both by
    // a plain entry and by a recursive one is therefore listed once, at its first position.
    std::unordered_set<std::string> seen;
    auto addFolder = [&](std::string folder) {
        if (folder.back() != '/') folder += '/';
        if (seen.insert(folder).second) searchFolders_.push_back(std::move(folder));
    };
    for (const auto& entry : searchPath_) {
        std::string_view base = entry;
        const bool recursive = IsRecursiveEntry(base);
        std::string expanded =
            Trim(expander.Expand(std::string(base), compiler_.CompilerVersion()));
        if (expanded.empty()) continue;
        // FindFolder gives an empty string when the absolute path is not an existing folder.
        std::string folder = lookup.FindFolder(MakeAbsolutePath(expanded, projectFolder_));
        if (folder.empty()) {
            if (missing) missing->push_back(entry);
            continue;
        }
        addFolder(folder);
        if (recursive)
            for (auto& sub : SubFolders(folder)) addFolder(std::move(sub));
    }
    resolvedPrefixes_.clear();
    auto addPrefix = [&](std::string p) {
        if (p.empty()) return;
        if (p.back() != '.') p += '.';
        resolvedPrefixes_.push_back(std::move(p));
    };
    // Configured prefixes come first and the default namespace last; "Vcl" becomes "Vcl.", and an
    // empty default is skipped.
    for (const auto& p : namespacePrefixes_) addPrefix(p);
    addPrefix(defaultNamespace_);
}

} // namespace wf
