/*
 * Maps each slot and each language slot to a key under the settings key, and runs the registered
 * handlers to load or save them in a fixed order. Load can first copy the data files, then runs
 * the reset handlers and reads the language keys. It then hands over the persist-module-info flag
 * and reads the general keys up to Toolbars, then the history lists, and Toolbars last. Save
 * writes in the same order without the copy and reset steps, then flushes. Each step runs inside
 * Run, so a failing step shows a message and turns the result false without stopping the steps
 * after it.
 */
#include "settings/settings_store.h"

#include "common/format.h"
#include "settings/data_files.h"
#include "settings/preferences.h"
#include "settings/rook_options.h"

#include <exception>
#include <memory>

namespace wf {

namespace {

// Indexed by TSettingsSlot and must keep its order; the null entry is never read, because
// SectionOf builds that slot's key itself.
constexpr const char* kSlotKeys[ssSlotCount] = {"Options",
                                                "Metrics",
                                                nullptr /* Pascal\Win32MethodProperty + IDE */,
                                                "Documentation",
                                                "Tips",
                                                "FormStore",
                                                "NavigationHistory",
                                                "IdentifierSearch",
                                                "SearchBar",
                                                "ResStrWizard",
                                                "AccelKeyWizard",
                                                "ReservedWordsWizard",
                                                "ExcludedModules",
                                                "Toolbars"};
// Indexed by TLanguageSlot, and kLanguageKeys below by TSettingsLanguage.
constexpr const char* kLanguageSlotKeys[lsSlotCount] = {"Language", "Editing", "IntelliReplace",
                                                        "Preferences", "Sorting"};
constexpr const char* kLanguageKeys[slLanguageCount] = {"Pascal", "C#"};

} // namespace

// The lambdas capture the object by reference, so the object must outlive every store that holds
// this handler.
TSettingsHandler ObjectHandler(TPersistent& object) {
    return TSettingsHandler{[&object](TConfigStore& store, const std::string& section) {
                                store.ReadObject(section, object);
                            },
                            [&object](TConfigStore& store, const std::string& section) {
                                store.WriteObject(section, object);
                            }};
}

// config_ is built from the member settingsKey_ rather than the parameter, which is already moved
// from; this works only because settingsKey_ is declared before config_.
TQorSettingsStore::TQorSettingsStore(ISettingsPlatform& platform, std::string settingsKey,
                                     std::string ideSubKey)
    : platform_(platform), settingsKey_(std::move(settingsKey)), ideSubKey_(std::move(ideSubKey)),
      config_(std::make_unique<TRegistryStore>(platform.Registry(), TRegistryRoot::rrCurrentUser,
                                               settingsKey_)),
      folders_(platform) {}

void TQorSettingsStore::Register(TSettingsSlot slot, TSettingsHandler handler) {
    // at() throws std::out_of_range for a slot outside the array such as ssSlotCount; registering
    // a slot again replaces its earlier handler.
    slots_.at(slot) = std::move(handler);
}

void TQorSettingsStore::Register(TSettingsLanguage language, TLanguageSlot slot,
                                 TSettingsHandler handler) {
    languageSlots_.at(language).at(slot) = std::move(handler);
}

void TQorSettingsStore::RegisterHistoryList(const std::string& name,
                                            std::vector<std::string>& list) {
    // Keeps a pointer to the caller's vector, which must outlive the store; a name registered
    // twice is loaded and saved twice.
    historyLists_.emplace_back(name, &list);
}

void TQorSettingsStore::AddResetHandler(std::function<void()> reset) {
    resetHandlers_.push_back(std::move(reset));
}

void TQorSettingsStore::SetPersistModuleInfoHandler(std::function<void()> handler) {
    persistModuleInfo_ = std::move(handler);
}

std::string TQorSettingsStore::SectionOf(TSettingsSlot slot) const {
    // E.g. with an IDE sub key X this gives Pascal\Win32MethodProperty\X; with an empty sub key
    // JoinKey leaves off the trailing separator.
    if (slot == ssWin32MethodProperty)
        return JoinKey(JoinKey("Pascal", "Win32MethodProperty"), ideSubKey_);
    return kSlotKeys[slot];
}

std::string TQorSettingsStore::SectionOf(TSettingsLanguage language, TLanguageSlot slot) const {
    // E.g. C# with lsSorting gives C#\Sorting followed by the IDE sub key.
    return JoinKey(JoinKey(kLanguageKeys[language], kLanguageSlotKeys[slot]), ideSubKey_);
}

// Only std::exception is caught; any other throw leaves Load or Save.
bool TQorSettingsStore::Run(const char* what, const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        platform_.ShowMessage(Format("Unable to %s the settings:\r\n%s", what, e.what()));
        return false;
    }
}

bool TQorSettingsStore::Load() {
    bool ok = true;
    if (copyDataFiles_)
        ok &= Run("copy the data files for", [&] { CopyDataFiles(platform_, folders_); });
    for (auto& reset : resetHandlers_) ok &= Run("reset", reset);
    TStore& store = config_.Store();
    for (int lang = 0; lang < slLanguageCount; ++lang)
        for (int slot = 0; slot < lsSlotCount; ++slot) {
            const TSettingsHandler& h = languageSlots_[lang][slot];
            std::string section = SectionOf(TSettingsLanguage(lang), TLanguageSlot(slot));
            // Language keys that are absent are skipped, so their objects keep whatever the reset
            // step left.
            if (h.Load && store.SectionExists(section))
                ok &= Run("load", [&] { h.Load(config_, section); });
        }
    if (persistModuleInfo_) ok &= Run("load", persistModuleInfo_);
    for (int slot = 0; slot < ssSlotCount; ++slot) {
        // The break relies on ssToolbars being the last slot before ssSlotCount; any slot placed
        // after it would not be loaded here.
        if (slot == ssToolbars) break; // loaded with the history lists below
        const TSettingsHandler& h = slots_[slot];
        std::string section = SectionOf(TSettingsSlot(slot));
        // The exclusion list is loaded even when its key is missing: it starts empty then.
        if (h.Load && (slot == ssExcludedModules || store.SectionExists(section)))
            ok &= Run("load", [&] { h.Load(config_, section); });
    }
    for (auto& [name, list] : historyLists_) {
        // A missing history key leaves the caller's list as it was instead of clearing it.
        if (!store.SectionExists(name)) continue;
        ok &= Run("load", [&] { *list = config_.ReadStrings(name); });
    }
    if (const TSettingsHandler& h = slots_[ssToolbars]; h.Load)
        ok &= Run("load", [&] { h.Load(config_, SectionOf(ssToolbars)); });
    return ok;
}

// Writes every registered key whether or not it exists yet; ssExcludedModules gets no special
// treatment here.
bool TQorSettingsStore::Save() {
    bool ok = true;
    for (int lang = 0; lang < slLanguageCount; ++lang)
        for (int slot = 0; slot < lsSlotCount; ++slot)
            if (const TSettingsHandler& h = languageSlots_[lang][slot]; h.Save) {
                std::string section = SectionOf(TSettingsLanguage(lang), TLanguageSlot(slot));
                ok &= Run("save", [&] { h.Save(config_, section); });
            }
    for (int slot = 0; slot < ssSlotCount; ++slot) {
        // Skipped here so that Toolbars is written after the history lists, as in Load.
        if (slot == ssToolbars) continue;
        if (const TSettingsHandler& h = slots_[slot]; h.Save)
            ok &= Run("save", [&] { h.Save(config_, SectionOf(TSettingsSlot(slot))); });
    }
    for (auto& [name, list] : historyLists_)
        ok &= Run("save", [&] { config_.WriteStrings(name, *list); });
    if (const TSettingsHandler& h = slots_[ssToolbars]; h.Save)
        ok &= Run("save", [&] { h.Save(config_, SectionOf(ssToolbars)); });
    std::string error;
    // A flush failure gets its own message, on top of any shown by earlier steps.
    if (!config_.Flush(error)) {
        platform_.ShowMessage(Format("Unable to save the settings:\r\n%s", error));
        ok = false;
    }
    return ok;
}

bool TQorSettingsStore::JumpStartShown() {
    // Stored on the settings key itself, with an empty section; any stored value other than "1"
    // reads as false.
    return config_.ReadString("", "JumpStart") == "1";
}

void TQorSettingsStore::SetJumpStartShown(bool shown) {
    config_.WriteString("", "JumpStart", shown ? "1" : "0");
}

void RegisterCoreOptions(TQorSettingsStore& store, TRookOptions& options, TPreferences& pascal,
                         TPreferences& csharp) {
    // The main options go to Options, and each language's preferences go to that language's
    // Preferences key.
    store.Register(ssOptions, ObjectHandler(options));
    store.Register(slPascal, lsPreferences, ObjectHandler(pascal));
    store.Register(slCSharp, lsPreferences, ObjectHandler(csharp));
}

} // namespace wf
