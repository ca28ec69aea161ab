#pragma once
// The key bindings of the system's commands: one TQorActionData per action, loaded from and saved
// to the registry below the settings key, changed in batches so that observers hear of a batch
// once.
#include "expert/shortcuts.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

class IRegistry;

inline constexpr const char* kNewCommandsAssignedHeading =
    "Default key bindings assigned to (new) commands:";
inline constexpr const char* kNewCommandsUnassignedHeading =
    "New commands available for key bindings (no key binding assigned):";
inline constexpr const char* kNewCommandsHint =
    "Use Properties|Key bindings tab to change key bindings";

struct TQorActionData {
    TShortCut DefaultShortCut = 0;
    bool Mark = false;
    // No stored value was found for the action.
    bool New = false;
    std::string ActionName;
    TShortCut ShortCut = 0;
};

class TQorKeyBindings {
public:
    using TObserver = std::function<void()>;

    // One action per name, in the given order; all without a shortcut until defaults are
    // assigned or bindings are loaded.
    explicit TQorKeyBindings(const std::vector<std::string>& actionNames);
    // Every command of the command table.
    static TQorKeyBindings ForCommandTable();

    const std::vector<TQorActionData>& Actions() const { return actions_; }
    // Null when there is no such action (compared without regard to case).
    const TQorActionData* Find(std::string_view actionName) const;
    bool Enabled() const { return enabled_; }
    const std::string& DoubleClickAction() const { return doubleClickAction_; }

    // Sets each action's default from the command table; current shortcuts stay.
    void AssignDefaults();

    // Changes; each one notifies the observers, or once at the end of a batch.
    bool SetShortCut(std::string_view actionName, TShortCut shortcut);
    bool ResetToDefault(std::string_view actionName);
    void SetEnabled(bool enabled);
    void SetDoubleClickAction(std::string name);
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    int AddObserver(TObserver observer);
    void RemoveObserver(int id);

    // Reads the first key that exists of: the key-bindings key with the IDE title, the older key
    // with it, the key-bindings key without it (where "Enabled" is named "Enabled7"). An action
    // without a value is marked new; without any key every action is. Answers whether a key was
    // found.
    bool Load(IRegistry& registry, const std::string& settingsKey, const std::string& ideTitle);
    void Save(IRegistry& registry, const std::string& settingsKey,
              const std::string& ideTitle) const;
    static std::string KeyBindingsKey(const std::string& settingsKey, const std::string& ideTitle);

    // Gives each new action its default shortcut (in one batch) and answers the message that
    // tells the developer about them; empty when no action is new. The new marks are cleared.
    std::string AssignNewCommandDefaults(
        const std::function<std::string(const std::string& actionName)>& captionOf);

private:
    TQorActionData* FindMutable(std::string_view actionName);
    void Changed();

    std::vector<TQorActionData> actions_;
    std::string doubleClickAction_;
    bool enabled_ = true;
    bool changedWhileUpdating_ = false;
    int updateCount_ = 0;
    std::map<int, TObserver> observers_;
    int nextObserver_ = 0;
};

} // namespace wf
