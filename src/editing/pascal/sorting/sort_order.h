#pragma once
// The order of the default sort: the kind weight of each code item and the comparator of two
// members under a sort mode and its detail options.
#include "editing/pascal/sorting/sorting_options.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wf {

class TCodeItem;
class TClassItem;

// Weights of the kinds that the detail options move.
inline constexpr int kAccessMethodWeight = 18;
inline constexpr int kMessageHandlerWeight = 19;

// The sort weight of an item's kind; an implementation weighs like its declaration.
int SortKindWeight(const TCodeItem& item, TDetailsSortOptions options);

// A method that a property of its class names as reader or writer.
bool IsAccessMethod(const TCodeItem& item);
bool IsMessageHandler(const TCodeItem& item);

// Methods (in code order) found by name as the language compares names: the same text, or
// SameText where case does not count. A few lookups in a small class scan it; otherwise the
// ASCII names are grouped by their lower-case form, which every match of an ASCII name shares,
// and the rare other names are compared one by one. A large class is then not scanned per name.
class TMethodsByName {
public:
    // `lookups`: about how many names will be looked up.
    TMethodsByName(std::vector<TCodeItem*> methods, size_t lookups, bool caseSensitive = false);
    // Calls `found` for every method of that name.
    void ForEachNamed(std::string_view name, const std::function<void(TCodeItem*)>& found);
    // The first method of that name in code order, or null.
    TCodeItem* First(std::string_view name);

private:
    static constexpr size_t kScanLimit = 4096;
    void ForEachIndex(std::string_view name, const std::function<void(size_t)>& found);
    bool Same(size_t i, std::string_view name) const;
    const std::string& Lower(std::string_view name);

    std::vector<TCodeItem*> methods_;
    bool caseSensitive_;
    bool grouped_ = false;
    std::unordered_map<std::string, std::vector<size_t>> ascii_;
    std::vector<size_t> other_;
    std::string key_;
};

// Links each method that a property of the class reads or writes through to that property.
void LinkAccessMethods(TClassItem& cls);

// Compares two access methods by their properties: unlinked ones by name, the getter of a
// property before its setter, else by the properties' names.
int CompareAccessMethods(const TCodeItem& a, const TCodeItem& b);

class TMemberComparator {
public:
    // `classMembers` keeps the unlabelled first section of a class ahead of every labelled one.
    TMemberComparator(TMemberOrder mode, TDetailsSortOptions options, bool classMembers)
        : mode_(mode), options_(options), classMembers_(classMembers) {}
    // <0, 0 or >0.
    int Compare(const TCodeItem& a, const TCodeItem& b) const;
    bool operator()(const TCodeItem* a, const TCodeItem* b) const { return Compare(*a, *b) < 0; }

private:
    TMemberOrder mode_;
    TDetailsSortOptions options_;
    bool classMembers_;
};

// Sorts the list in place; members that compare equal keep their order.
void SortMembers(std::vector<TCodeItem*>& items, TMemberOrder mode, TDetailsSortOptions options,
                 bool classMembers);

} // namespace wf
