/*
 * Implements the explorer's persisted settings: property tables that the config and settings
 * stores read and write, and the search bar options, which tell their observers when a switch
 * changes and decide whether a name matches search text. Each setter notifies observers only when
 * the value actually changes. The load, save and register functions bind the objects to their
 * store sections.
 */
#include "explorer/explorer_options.h"

#include "common/text.h"
#include "settings/config_store.h"
#include "settings/settings_store.h"

#include <algorithm>

namespace wf {

// The table is built from the same field-list macro that declares the fields and accessors, so a
// new state entry needs no edit here. The static is built once, on the first call.
const TPropertyTable& TExplorerFormState::Properties() const {
#define WF_FORM_STATE_ENTRY(Type, Name, Default) WF_PROP_TABLE_ENTRY(TExplorerFormState, Type, Name)
    static const TPropertyTable table{WF_EXPLORER_FORM_STATE(WF_FORM_STATE_ENTRY)};
#undef WF_FORM_STATE_ENTRY
    return table;
}

const TPropertyTable& TSearchBarOptions::Properties() const {
    static const TPropertyTable table{
        PublishedProperty<TSearchBarOptions>("CaseSensitive", &TSearchBarOptions::CaseSensitive,
                                             &TSearchBarOptions::SetCaseSensitive),
        PublishedProperty<TSearchBarOptions>("SubStrings", &TSearchBarOptions::SubStrings,
                                             &TSearchBarOptions::SetSubStrings)};
    return table;
}

void TSearchBarOptions::SetCaseSensitive(bool on) {
    // The early return keeps observers from searching again when a switch is set to the value it
    // already has.
    if (on == caseSensitive_) return;
    caseSensitive_ = on;
    Changed();
}

void TSearchBarOptions::SetSubStrings(bool on) {
    if (on == subStrings_) return;
    subStrings_ = on;
    Changed();
}

int TSearchBarOptions::AddObserver(TObserver observer) {
    observers_.emplace_back(nextId_, std::move(observer));
    return nextId_++;
}

void TSearchBarOptions::RemoveObserver(int id) {
    std::erase_if(observers_, [id](auto& o) { return o.first == id; });
}

void TSearchBarOptions::Changed() {
    // Observers are called on a copy, so an observer that adds or removes observers while being
    // notified cannot invalidate the loop.
    auto snapshot = observers_;
    for (auto& [id, observer] : snapshot)
        if (observer) observer();
}

bool TSearchBarOptions::Matches(std::string_view name, std::string_view searchText) const {
    if (searchText.empty()) return true;
    size_t at =
        caseSensitive_ ? name.find(searchText) : UpperCase(name).find(UpperCase(searchText));
    if (at == std::string::npos) return false;
    // A hit at position 0 is a prefix and always matches; a hit elsewhere matches only with
    // SubStrings. For example, "Button1Click" searched for "click" without case sensitivity gives
    // at = 7, so it matches only when SubStrings is on.
    return at == 0 || subStrings_;
}

void LoadExplorerFormState(TConfigStore& store, TExplorerFormState& state) {
    store.ReadObject(kExplorerSection, state);
}

void SaveExplorerFormState(TConfigStore& store, const TExplorerFormState& state) {
    store.WriteObject(kExplorerSection, state, false);
}

void RegisterSearchBarOptions(TQorSettingsStore& store, TSearchBarOptions& options) {
    store.Register(ssSearchBar, ObjectHandler(options));
}

} // namespace wf
