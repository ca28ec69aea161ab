// Times loading and saving every option object through the settings store over the host's
// file-backed registry, as a program does at start-up and shutdown. Prints median and worst
// times. Runs in a temporary home, never in the user's.
#include "host/host_platform.h"
#include "settings/debug_options.h"
#include "settings/preferences.h"
#include "settings/rook_options.h"
#include "settings/settings_store.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace wf;
using TClock = std::chrono::steady_clock;

namespace {

double Ms(TClock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct TFigures {
    std::vector<double> load, save;
};

// One run: a fresh platform (reads the registry file), Load, one change, Save (locks, merges,
// writes and syncs the file). `extraObjects` stand in for the option objects of other
// subsystems, registered in the remaining slots.
void RunOnce(const THostFolders& folders, int extraObjects, int round, TFigures& figures) {
    THostPlatform platform(folders,
                           [](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
    TRookOptions options;
    TPreferences pascal, csharp(TPreferencesLanguage::plCSharp);
    std::vector<std::unique_ptr<TRookOptions>> extras;
    TQorSettingsStore store(platform);
    store.SetCopyDataFiles(false);
    RegisterCoreOptions(store, options, pascal, csharp);
    store.Register(slPascal, lsEditing, ObjectHandler(TDebugOptions::Instance()));
    std::vector<std::string> dataNames{"Integer", "string", "TStringList", "Boolean"};
    store.RegisterHistoryList("DataName", dataNames);
    const TSettingsSlot slots[] = {
        ssMetrics,           ssDocumentation,       ssTips,      ssFormStore,
        ssNavigationHistory, ssIdentifierSearch,    ssSearchBar, ssResStrWizard,
        ssAccelKeyWizard,    ssReservedWordsWizard, ssToolbars};
    for (int i = 0; i < extraObjects && i < int(std::size(slots)); ++i) {
        extras.push_back(std::make_unique<TRookOptions>());
        store.Register(slots[i], ObjectHandler(*extras.back()));
    }
    auto t0 = TClock::now();
    platform.FileRegistry().Reload(); // reading the file counts as loading
    store.Load();
    auto t1 = TClock::now();
    options.SetFontSize(8 + round % 10);
    store.Save();
    auto t2 = TClock::now();
    figures.load.push_back(Ms(t1 - t0));
    figures.save.push_back(Ms(t2 - t1));
}

void Print(const char* label, std::vector<double> v) {
    std::sort(v.begin(), v.end());
    std::printf("  %-5s median %7.3f ms   p95 %7.3f ms   worst %7.3f ms\n", label, v[v.size() / 2],
                v[v.size() * 95 / 100], v.back());
}

} // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    std::string pattern =
        (std::filesystem::temp_directory_path() / "wf-settings-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    THostFolders folders = THostFolders::UnderHome(pattern);
    for (int extra : {0, 11}) {
        TFigures figures;
        std::filesystem::remove_all(folders.ConfigDir);
        for (int r = 0; r < rounds; ++r) RunOnce(folders, extra, r, figures);
        auto size = std::filesystem::file_size(folders.CurrentUserRegistryFile());
        std::printf("settings load+save, %d rounds, %d option objects, registry file %ju bytes\n",
                    rounds, 4 + extra, static_cast<uintmax_t>(size));
        Print("load", figures.load);
        Print("save", figures.save);
        std::vector<double> total(figures.load.size());
        for (size_t i = 0; i < total.size(); ++i) total[i] = figures.load[i] + figures.save[i];
        Print("both", total);
    }
    std::filesystem::remove_all(pattern);
    return 0;
}
