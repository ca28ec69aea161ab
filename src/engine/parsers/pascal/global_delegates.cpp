// The method-pointer types known everywhere. The parser never reads the file itself: the program
// installs a source of the text (the host reads "global_delegates.txt"), asked once on first use.
// The names are then shared read-only by every parsing thread.
#include "common/text.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"

#include <memory>
#include <mutex>
#include <set>

namespace wf {

namespace {

using TNameSet = std::set<std::string, std::less<>>; // upper case

std::mutex g_lock;
std::function<std::string()> g_source;
std::shared_ptr<const TNameSet> g_names; // null until first use

// Each declaration is "Name = procedure ... of object;"; only the names matter here.
std::shared_ptr<const TNameSet> ParseNames(const std::string& text) {
    auto names = std::make_shared<TNameSet>();
    for (const std::string& line : SplitLines(text)) {
        std::string_view l = TrimView(line);
        size_t eq = l.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view name = TrimView(l.substr(0, eq));
        if (!name.empty()) names->insert(UpperCase(name));
    }
    return names;
}

std::shared_ptr<const TNameSet> Names() {
    std::lock_guard<std::mutex> lock(g_lock);
    if (!g_names)
        g_names = ParseNames(g_source ? g_source() : std::string(kDefaultGlobalDelegates));
    return g_names;
}

} // namespace

void SetGlobalDelegatesSource(std::function<std::string()> source) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_source = std::move(source);
    g_names.reset();
}

bool IsGlobalDelegate(std::string_view typeName) {
    return Names()->count(UpperCase(typeName)) > 0;
}

void ReloadGlobalDelegates() {
    std::lock_guard<std::mutex> lock(g_lock);
    g_names.reset();
}

} // namespace wf
