/*
 * Keeps each action's current and default shortcut, the enabled flag and the double-click action,
 * and tells registered observers when any of them changes. Every setter funnels into Changed,
 * which during a BeginUpdate/EndUpdate batch only records that something changed, so Load and
 * AssignNewCommandDefaults notify at most once. Load reads from the first existing of three
 * registry keys and marks actions that have no stored value as new. AssignDefaults must run before
 * AssignNewCommandDefaults, which hands those new actions their defaults and builds the message
 * about them. Save always writes the newest key form.
 */
#include "expert/key_bindings.h"

#include "common/text.h"
#include "expert/command_table.h"
#include "settings/platform.h"

namespace wf {

namespace {

// Every read, write and key check in this file uses the current user's root.
constexpr TRegistryRoot kRoot = TRegistryRoot::rrCurrentUser;

// Accepts True/False in any case, or 1/0, with surrounding whitespace; any other text or a missing
// value gives nullopt, so the caller leaves the flag as it is.
std::optional<bool> ReadBool(IRegistry& registry, const std::string& key, const std::string& name) {
    auto text = registry.ReadValue(kRoot, key, name);
    if (!text) return std::nullopt;
    const std::string_view v = TrimView(*text);
    if (SameText(v, "True") || v == "1") return true;
    if (SameText(v, "False") || v == "0") return false;
    return std::nullopt;
}

} // namespace

TQorKeyBindings::TQorKeyBindings(const std::vector<std::string>& actionNames)
    : doubleClickAction_(kDefaultDoubleClickAction) {
    for (const std::string& name : actionNames) {
        TQorActionData data;
        data.ActionName = name;
        actions_.push_back(std::move(data));
    }
}

TQorKeyBindings TQorKeyBindings::ForCommandTable() {
    std::vector<std::string> names;
    for (const TCommandInfo& c : CommandTable()) names.push_back(c.Name);
    return TQorKeyBindings(names);
}

// A linear scan; when the constructor's list holds a name twice, only the first action is ever
// found or changed.
const TQorActionData* TQorKeyBindings::Find(std::string_view actionName) const {
    for (const TQorActionData& a : actions_)
        if (SameText(a.ActionName, actionName)) return &a;
    return nullptr;
}

TQorActionData* TQorKeyBindings::FindMutable(std::string_view actionName) {
    // Reuses Find's search; the pointer refers into actions_, which this non-const method may
    // change.
    return const_cast<TQorActionData*>(Find(actionName));
}

void TQorKeyBindings::AssignDefaults() {
    for (TQorActionData& a : actions_)
        if (const TCommandInfo* c = FindCommand(a.ActionName))
            a.DefaultShortCut = c->DefaultShortCut;
}

bool TQorKeyBindings::SetShortCut(std::string_view actionName, TShortCut shortcut) {
    TQorActionData* a = FindMutable(actionName);
    if (!a) return false;
    // Only a real change notifies, so setting the same shortcut twice tells observers nothing the
    // second time.
    if (a->ShortCut != shortcut) {
        a->ShortCut = shortcut;
        Changed();
    }
    return true;
}

bool TQorKeyBindings::ResetToDefault(std::string_view actionName) {
    // False when there is no such action; otherwise the default goes through SetShortCut, which
    // notifies only if the shortcut differs.
    const TQorActionData* a = Find(actionName);
    return a && SetShortCut(actionName, a->DefaultShortCut);
}

void TQorKeyBindings::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Changed();
}

void TQorKeyBindings::SetDoubleClickAction(std::string name) {
    if (doubleClickAction_ == name) return;
    doubleClickAction_ = std::move(name);
    Changed();
}

void TQorKeyBindings::BeginUpdate() {
    // Only the outermost BeginUpdate clears the pending flag, so changes made in nested batches
    // still count when the outermost one ends.
    if (updateCount_++ == 0) changedWhileUpdating_ = false;
}

void TQorKeyBindings::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored rather than driving the count below
    // zero.
    if (updateCount_ == 0) return;
    if (--updateCount_ == 0 && changedWhileUpdating_) {
        changedWhileUpdating_ = false;
        Changed();
    }
}

void TQorKeyBindings::Changed() {
    if (updateCount_ > 0) {
        changedWhileUpdating_ = true;
        return;
    }
    // An observer may remove itself or others while being told.
    auto observers = observers_;
    // Iterates a copy so that erasing from observers_ cannot break the loop; the count check skips
    // any observer removed by an earlier one, and observers added during the call are first told
    // of the next change.
    for (auto& [id, observer] : observers)
        if (observers_.count(id)) observer();
}

int TQorKeyBindings::AddObserver(TObserver observer) {
    // Ids count up from 0 and are not reused, so removing one observer never makes another's id
    // refer to someone else.
    observers_[nextObserver_] = std::move(observer);
    return nextObserver_++;
}

void TQorKeyBindings::RemoveObserver(int id) {
    observers_.erase(id);
}

std::string TQorKeyBindings::KeyBindingsKey(const std::string& settingsKey,
                                            const std::string& ideTitle) {
    // With settings key S and title T this gives S\KeyBindingsEx\T, the only key Save writes.
    return settingsKey + "\\KeyBindingsEx\\" + ideTitle;
}

bool TQorKeyBindings::Load(IRegistry& registry, const std::string& settingsKey,
                           const std::string& ideTitle) {
    struct TCandidate {
        std::string Key;
        const char* EnabledName;
    };
    // Searched in this order, so a newer key wins over older ones; only the last form names the
    // flag Enabled7.
    const TCandidate candidates[] = {
        {KeyBindingsKey(settingsKey, ideTitle), "Enabled"},
        {settingsKey + "\\KeyBindings\\" + ideTitle, "Enabled"},
        {settingsKey + "\\KeyBindingsEx", "Enabled7"},
    };
    const TCandidate* found = nullptr;
    for (const TCandidate& c : candidates)
        if (registry.KeyExists(kRoot, c.Key)) {
            found = &c;
            break;
        }
    // Changes made while loading are batched, so observers hear of the whole load at most once,
    // when EndUpdate runs.
    BeginUpdate();
    for (TQorActionData& a : actions_) {
        // When no key exists every action reads as absent and is marked new; an action without a
        // value keeps its current shortcut.
        auto text = found ? registry.ReadValue(kRoot, found->Key, a.ActionName) : std::nullopt;
        a.New = !text.has_value();
        // A stored empty string (what Save writes for no shortcut) or unreadable text sets the
        // shortcut to 0 and does not mark the action new.
        if (text && a.ShortCut != TextToShortCut(*text)) {
            a.ShortCut = TextToShortCut(*text);
            Changed();
        }
    }
    if (found) {
        if (auto enabled = ReadBool(registry, found->Key, found->EnabledName)) SetEnabled(*enabled);
        if (auto name = registry.ReadValue(kRoot, found->Key, "DblClickAction"))
            SetDoubleClickAction(*name);
    }
    EndUpdate();
    return found != nullptr;
}

void TQorKeyBindings::Save(IRegistry& registry, const std::string& settingsKey,
                           const std::string& ideTitle) const {
    const std::string key = KeyBindingsKey(settingsKey, ideTitle);
    registry.CreateKey(kRoot, key);
    for (const TQorActionData& a : actions_)
        registry.WriteValue(kRoot, key, a.ActionName, ShortCutToText(a.ShortCut));
    // Written as True/False, which ReadBool reads back.
    registry.WriteValue(kRoot, key, "Enabled", enabled_ ? "True" : "False");
    registry.WriteValue(kRoot, key, "DblClickAction", doubleClickAction_);
}

std::string TQorKeyBindings::AssignNewCommandDefaults(
    const std::function<std::string(const std::string& actionName)>& captionOf) {
    std::vector<std::string> assigned, unassigned;
    BeginUpdate();
    for (TQorActionData& a : actions_) {
        // Only actions that Load marked new; clearing the mark means a second call reports
        // nothing.
        if (!a.New) continue;
        a.New = false;
        const std::string caption = captionOf ? captionOf(a.ActionName) : a.ActionName;
        // If AssignDefaults has not run, every default is 0, so every new action lands in the
        // unassigned list.
        if (a.DefaultShortCut == 0) {
            unassigned.push_back(caption);
            continue;
        }
        SetShortCut(a.ActionName, a.DefaultShortCut);
        // An action captioned Add Field with default Ctrl+K gives the line "Ctrl+K  ->  Add
        // Field".
        assigned.push_back(ShortCutToText(a.DefaultShortCut) + "  ->  " + caption);
    }
    EndUpdate();
    if (assigned.empty() && unassigned.empty()) return {};
    std::string text;
    // Each non-empty list becomes its heading, one line per entry and a blank line; the hint
    // always ends a non-empty message.
    auto section = [&](const char* heading, const std::vector<std::string>& lines) {
        if (lines.empty()) return;
        text += std::string(heading) + "\n";
        for (const std::string& line : lines) text += line + "\n";
        text += "\n";
    };
    section(kNewCommandsAssignedHeading, assigned);
    section(kNewCommandsUnassignedHeading, unassigned);
    return text + kNewCommandsHint;
}

} // namespace wf
