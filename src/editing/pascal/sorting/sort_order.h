#pragma once
// The order of the default sort: the kind weight of each code item and the comparator of two
// members under a sort mode and its detail options.
#include "editing/pascal/sorting/sorting_options.h"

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
