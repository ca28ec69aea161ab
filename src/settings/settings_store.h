#pragma once
// Loads and saves every option object under the settings key, in a fixed order and key layout.
// Option objects register for their key; keys without a registration are skipped, so the
// objects of later subsystems join by registering.
#include "settings/config_store.h"
#include "settings/folders.h"
#include "settings/persistent.h"
#include "settings/platform.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace wf {

class TRookOptions;
class TPreferences;

// The keys below the settings key, in load order.
enum TSettingsSlot {
    ssOptions,
    ssMetrics,
    ssWin32MethodProperty,
    ssDocumentation,
    ssTips,
    ssFormStore,
    ssNavigationHistory,
    ssIdentifierSearch,
    ssSearchBar,
    ssResStrWizard,
    ssAccelKeyWizard,
    ssReservedWordsWizard,
    ssExcludedModules,
    ssToolbars,
    ssSlotCount
};

// The keys of each language, in load order.
enum TLanguageSlot {
    lsLanguage,
    lsEditing,
    lsIntelliReplace,
    lsPreferences,
    lsSorting,
    lsSlotCount
};

enum TSettingsLanguage { slPascal, slCSharp, slLanguageCount };

// Loads or saves one key through the configuration store; `section` is the key below the
// settings key.
struct TSettingsHandler {
    std::function<void(TConfigStore& store, const std::string& section)> Load;
    std::function<void(TConfigStore& store, const std::string& section)> Save;
};

TSettingsHandler ObjectHandler(TPersistent& object);

class TQorSettingsStore {
public:
    TQorSettingsStore(ISettingsPlatform& platform, std::string settingsKey = DefaultSettingsKey(),
                      std::string ideSubKey = IdeSubKey());

    void Register(TSettingsSlot slot, TSettingsHandler handler);
    void Register(TSettingsLanguage language, TLanguageSlot slot, TSettingsHandler handler);
    // A history list kept on the settings key ("DataName", "LocalVarLookup").
    void RegisterHistoryList(const std::string& name, std::vector<std::string>& list);
    // Step (2) of loading: put the explorer and snippet defaults back.
    void AddResetHandler(std::function<void()> reset);
    // Step (4): hand the module cache its persist-module-info flag.
    void SetPersistModuleInfoHandler(std::function<void()> handler);
    void SetCopyDataFiles(bool copy) { copyDataFiles_ = copy; }

    // Answers false when a key could not be read; what was read stays applied.
    bool Load();
    // Writes every registered key and makes it durable; problems are reported to the user.
    bool Save();

    // The key of a slot below the settings key ("Options", "Pascal\Preferences\BDS 12", ...).
    std::string SectionOf(TSettingsSlot slot) const;
    std::string SectionOf(TSettingsLanguage language, TLanguageSlot slot) const;

    bool JumpStartShown();
    void SetJumpStartShown(bool shown);

    TConfigStore& Config() { return config_; }
    TSettingsFolders& Folders() { return folders_; }

private:
    bool Run(const char* what, const std::function<void()>& step);

    ISettingsPlatform& platform_;
    std::string settingsKey_, ideSubKey_;
    TConfigStore config_;
    TSettingsFolders folders_;
    std::array<TSettingsHandler, ssSlotCount> slots_;
    std::array<std::array<TSettingsHandler, lsSlotCount>, slLanguageCount> languageSlots_;
    std::vector<std::pair<std::string, std::vector<std::string>*>> historyLists_;
    std::vector<std::function<void()>> resetHandlers_;
    std::function<void()> persistModuleInfo_;
    bool copyDataFiles_ = true;
};

// Registers the option objects of this layer: the main options and both languages' preferences.
void RegisterCoreOptions(TQorSettingsStore& store, TRookOptions& options, TPreferences& pascal,
                         TPreferences& csharp);

} // namespace wf
