#pragma once
// The explorer's member list: one display record per code item, and the order in which the list
// shows them under a sort mode and its detail options.
#include "editing/pascal/sorting/sorting_options.h"

#include <string>
#include <vector>

namespace wf {

class TCodeItem;

struct TDisplayRecord {
    TCodeItem* Item = nullptr;
    std::string DisplayText;
    std::string Name;
    // The kind weight the list orders by (see DisplayCategory).
    int Category = 0;
    int ImageIndex = -1;
    int VisibilityImageIndex = -1;
    int OverlayImageIndex = -1;
    // Grouped records (such as the members of a selected group) come first when grouping is on.
    bool Group = false;
    // Shown one step in, under the row it belongs to (a local routine, an event's dispatcher).
    bool Indented = false;
    // Rows without an item (messages): the 1-based line they are about.
    int Line = -1;
};

// The base weight of an item in the list: uses clauses and module sections 0, delegates 2,
// types 3, unhandled types 4, fields 7/8/9 by field kind, resolution clauses 10, constructors 13,
// destructors 14, other routines 16, operators 17, properties 20, events 21.
int DisplayCategory(const TCodeItem& item);

class TDisplayCache {
public:
    void Clear() { records_.clear(); }
    TDisplayRecord& Add(TCodeItem* item, bool group = false);
    const std::vector<TDisplayRecord>& Records() const { return records_; }
    std::vector<TDisplayRecord>& Records() { return records_; }

    // Applies the detail options to the categories, then orders the records by the mode
    // (moCode keeps the order they were added in). With dsoGroupAccess each property's access
    // methods follow their property directly. Access methods must be linked to their properties
    // (LinkAccessMethods) for the access options to find them.
    void Sort(TMemberOrder mode, TDetailsSortOptions options, bool descending, bool grouping);

private:
    std::vector<TDisplayRecord> records_;
};

} // namespace wf
