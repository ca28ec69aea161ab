/*
 * Adds typed reads and writes over a TStore: integers as decimal text, string lists as a Count
 * value plus H-numbered values, and objects through their property table. Lookups inside a section
 * go through a case-insensitive map built from the section's values.
 */
#include "settings/config_store.h"

#include <algorithm>
#include <map>

namespace wf {

TConfigStore::TConfigStore(std::unique_ptr<TStore> store) : store_(std::move(store)) {}

std::string TConfigStore::ReadString(const std::string& section, const std::string& name,
                                     const std::string& defaultValue) {
    return store_->ReadString(section, name, defaultValue);
}

void TConfigStore::WriteString(const std::string& section, const std::string& name,
                               const std::string& value) {
    store_->WriteString(section, name, value);
}

int TConfigStore::ReadInteger(const std::string& section, const std::string& name,
                              int defaultValue) {
    int value = defaultValue;
    // Both a missing value and text the codec rejects give defaultValue.
    if (!TPropCodec<int>::FromText(store_->ReadString(section, name, ""), value))
        return defaultValue;
    return value;
}

void TConfigStore::WriteInteger(const std::string& section, const std::string& name, int value) {
    store_->WriteString(section, name, std::to_string(value));
}

std::vector<std::string> TConfigStore::ReadStrings(const std::string& section) {
    TSectionValues values = store_->ReadSectionValues(section);
    // When a section holds one name twice in different case, the map keeps the first, since range
    // construction never overwrites a key.
    std::map<std::string, std::string, CaseInsensitiveLess> byName(values.begin(), values.end());
    int count = 0;
    auto countIt = byName.find("Count");
    if (countIt == byName.end() || !TPropCodec<int>::FromText(countIt->second, count)) return {};
    std::vector<std::string> items;
    // A damaged count never makes the walk longer than the section: it cannot hold more items.
    int limit = std::min<int>(count, static_cast<int>(values.size()));
    for (int i = 0; i < limit; ++i) {
        auto it = byName.find("H" + std::to_string(i));
        // A missing index is skipped rather than ending the list; Count=3 with only H0 and H2
        // gives two items.
        if (it != byName.end()) items.push_back(it->second);
    }
    return items;
}

void TConfigStore::WriteStrings(const std::string& section, const std::vector<std::string>& items) {
    // Erasing first drops items beyond the new count that a longer list left behind.
    store_->EraseSection(section);
    store_->WriteString(section, "Count", std::to_string(items.size()));
    for (size_t i = 0; i < items.size(); ++i)
        store_->WriteString(section, "H" + std::to_string(i), items[i]);
}

void TConfigStore::ReadObject(const std::string& section, TPersistent& object) {
    TSectionValues values = store_->ReadSectionValues(section);
    if (values.empty()) return;
    std::map<std::string, std::string, CaseInsensitiveLess> byName(values.begin(), values.end());
    for (const TPropertyInfo& p : object.Properties()) {
        auto it = byName.find(p.Name);
        if (it != byName.end()) p.SetText(object, it->second);
    }
}

void TConfigStore::WriteObject(const std::string& section, const TPersistent& object,
                               bool onlyStored) {
    for (const TPropertyInfo& p : object.Properties()) {
        // A property without a stored test is always written.
        if (onlyStored && p.IsStored && !p.IsStored(object)) continue;
        store_->WriteString(section, p.Name, p.GetText(object));
    }
}

} // namespace wf
