// The method-pointer types known everywhere, read from "global_delegates.txt" in the user data
// folder; the file is created from a built-in default the first time it is needed.
#include "common/exceptions.h"
#include "common/text.h"
#include "common/text_loading.h"
#include "engine/explorers/pascal/delphi_module_explorer.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>

namespace wf {

namespace {

// The built-in default: it is used when the file cannot be loaded, and it is also written to disk
// then. Its one declaration yields the single name "TNOTIFYEVENT".
constexpr std::string_view kDefaultDelegates =
    "TNotifyEvent = procedure (Sender: TObject) of object;\r\n";

// Guards the provider, the loaded flag and the name set. IsGlobalDelegate,
// SetUserDataFolderProvider and ReloadGlobalDelegates take it, and Load runs only inside
// IsGlobalDelegate.
std::mutex g_lock;
std::function<std::string()> g_folderProvider;
bool g_loaded = false;
std::set<std::string> g_names; // upper case

// Tried in order: WAYFINDER_HOME plus "/data", then XDG_DATA_HOME plus "/wayfinder", then HOME
// plus "/.local/share/wayfinder", and finally the current directory. A variable that is set but
// empty is skipped like an unset one.
std::string DefaultDataFolder() {
    if (const char* home = std::getenv("WAYFINDER_HOME"); home && *home)
        return std::string(home) + "/data";
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/wayfinder";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/wayfinder";
    return ".";
}

void Load() {
    // The set is rebuilt from nothing each time, so names dropped from the file stop matching
    // after a reload.
    g_names.clear();
    std::string path = UserDataFolder() + "/global_delegates.txt";
    std::string text;
    auto loaded = LoadTextFile(path);
    if (loaded.decoded) {
        text = std::move(loaded.decoded->text);
    } else {
        text.assign(kDefaultDelegates);
        std::error_code ec;
        std::filesystem::create_directories(UserDataFolder(), ec);
        std::string error;
        if (!ec) WriteFileAtomic(path, text, error); // best effort: the default still applies
    }
    // Each declaration is "Name = procedure ... of object;"; only the names matter here.
    for (const std::string& line : SplitLines(text)) {
        std::string_view l = TrimView(line);
        // Lines without "=" add nothing. For "  TNotifyEvent = procedure (Sender: TObject) of
        // object;" the name is the trimmed text before the first "=", stored as "TNOTIFYEVENT".
        size_t eq = l.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view name = TrimView(l.substr(0, eq));
        if (!name.empty()) g_names.insert(UpperCase(name));
    }
    g_loaded = true;
}

} // namespace

std::string UserDataFolder() {
    if (g_folderProvider) return g_folderProvider();
    return DefaultDataFolder();
}

void SetUserDataFolderProvider(std::function<std::string()> provider) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_folderProvider = std::move(provider);
    // The set is only marked stale here, so the next IsGlobalDelegate reads the file from the new
    // folder.
    g_loaded = false;
}

bool IsGlobalDelegate(std::string_view typeName) {
    std::lock_guard<std::mutex> lock(g_lock);
    if (!g_loaded) Load();
    // Both sides are upper-cased, so "tnotifyevent" matches "TNotifyEvent".
    return g_names.count(UpperCase(typeName)) > 0;
}

void ReloadGlobalDelegates() {
    std::lock_guard<std::mutex> lock(g_lock);
    // The file is not read here but on the next IsGlobalDelegate call.
    g_loaded = false;
}

std::string GlobalDelegatesFile() {
    std::string path = UserDataFolder() + "/global_delegates.txt";
    // Unlike Load, this neither creates the file nor falls back to the default: a missing file
    // throws.
    if (!std::filesystem::exists(path))
        throw EVlmToolsException("Global Delegate Definition file not found:\r\n" + path);
    return path;
}

} // namespace wf
