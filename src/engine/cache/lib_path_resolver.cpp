/*
 * Builds, once on demand, a list of unique absolute directories from two path lists, library then
 * browsing, each taken from an environment option or, when that is blank, from the IDE registry
 * key. Each entry has a leading $(NAME) expanded, backslashes turned into slashes, a relative path
 * joined to a base directory and a trailing slash added. Unit lookup walks the directories in
 * order, trying the exact path first and then a cached case-insensitive listing of the directory.
 * Rebuild drops the cached listings as well as the directories.
 */
#include "engine/cache/lib_path_resolver.h"

#include "common/text.h"

#include <filesystem>

namespace wf {

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

std::string WithSlashes(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

} // namespace

const std::vector<std::string>& TIDELibPathResolver::Directories() {
    // The first call builds the list; later option changes are seen only after Rebuild.
    if (!built_) Rebuild();
    return directories_;
}

void TIDELibPathResolver::Rebuild() {
    built_ = true;
    directories_.clear();
    listings_.clear();
    AddPathList("LibraryPath", "Search Path");
    AddPathList("BrowsingPath", "Browsing Path");
}

void TIDELibPathResolver::AddPathList(const std::string& optionName,
                                      const std::string& registryValueName) {
    std::string paths = platform_.EnvironmentOption(optionName).value_or("");
    if (Trim(paths).empty()) {
        std::string key = platform_.IdeRegistryKey() + "\\Library\\Win32";
        if (!platform_.RegistryKeyExists(key)) {
            // The message is shown at most once per resolver, even across Rebuild, since
            // reportedMissing_ is never reset; this path list then adds nothing.
            if (!reportedMissing_) platform_.ShowMessage(kNoLibraryInfoMessage);
            reportedMissing_ = true;
            return;
        }
        paths = platform_.ReadRegistryValue(key, registryValueName).value_or("");
    }
    for (const std::string& raw : Split(paths, ';')) {
        std::string entry = Trim(raw);
        if (entry.empty()) continue;
        std::string dir = ExpandEntry(entry);
        if (dir.empty()) continue;
        // Duplicates are found case-insensitively after expansion, so the first occurrence keeps
        // its place in search order.
        bool known = false;
        for (const std::string& d : directories_)
            if (SameText(d, dir)) known = true;
        if (!known) directories_.push_back(std::move(dir));
    }
}

std::optional<std::string> TIDELibPathResolver::LookupVariable(const std::string& name) {
    // A variable that is set but empty counts as unset; BDS and DELPHI then fall back to the
    // RootDir value under the IDE key.
    if (auto value = platform_.Variable(name); value && !value->empty()) return value;
    if (SameText(name, "BDS") || SameText(name, "DELPHI")) {
        auto root = platform_.ReadRegistryValue(platform_.IdeRegistryKey(), "RootDir");
        if (root && !root->empty()) return root;
    }
    return std::nullopt;
}

std::string TIDELibPathResolver::ExpandEntry(const std::string& entry) {
    std::string path = entry;
    if (StartsWithText(path, "$(")) {
        size_t close = path.find(')');
        // An unclosed "$(" or an unknown variable makes the result empty, and AddPathList skips
        // that entry.
        if (close == std::string::npos) return {};
        auto value = LookupVariable(path.substr(2, close - 2));
        if (!value) return {};
        std::string rest = path.substr(close + 1);
        std::string head = *value;
        // "$(BDS)\lib" with a root that ends in a separator keeps one separator.
        if (!head.empty() && IsSeparator(head.back()) && !rest.empty() && IsSeparator(rest[0]))
            rest.erase(0, 1);
        path = head + rest;
    }
    path = WithSlashes(path);
    // Any path not starting with a slash is joined to the base directory, or to the working folder
    // when no base is set.
    if (path.empty() || path[0] != '/') {
        std::string base = WithSlashes(platform_.BaseDirectory());
        if (base.empty()) base = platform_.Files().WorkingFolder();
        path = base + (base.back() == '/' ? "" : "/") + path;
    }
    // lexically_normal folds "." and ".." segments without touching the disk; the trailing slash
    // added next lets callers form a file path as dir + fileName.
    path = std::filesystem::path(path).lexically_normal().string();
    if (path.back() != '/') path += '/';
    return path;
}

std::string TIDELibPathResolver::FindInDirectory(const std::string& dir,
                                                 const std::string& fileName) {
    // Each directory is listed once and the listing kept until Rebuild, so files added later are
    // not found through the listing before then.
    auto it = listings_.find(dir);
    if (it == listings_.end()) {
        it = listings_.emplace(dir, platform_.Files().FolderEntries(dir)).first;
    }
    for (const std::string& n : it->second)
        if (SameText(n, fileName)) return dir + n;
    return {};
}

std::string TIDELibPathResolver::FindUnitFile(const std::string& unitName) {
    std::string fileName = unitName + ".pas";
    for (const std::string& dir : Directories()) {
        // The exact-case path is tried first; the directory listing is consulted only when that
        // fails.
        if (platform_.Files().Exists(dir + fileName)) return dir + fileName;
        std::string found = FindInDirectory(dir, fileName);
        if (!found.empty()) return found;
    }
    return {};
}

} // namespace wf
