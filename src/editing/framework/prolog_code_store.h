#pragma once
// Carries the leading comments and attributes of entities along when they are moved: the prolog
// of an item is the run of lines from its prolog start line through the line before its first
// line. The store copies those lines before the move and hands them back afterwards.
#include <string>
#include <vector>

namespace wf {

class TCodeItem;
class TStringList;

struct TPrologCodeItem {
    const TCodeItem* Item = nullptr;
    std::vector<std::string> Lines;
};

class TPrologCodeStore {
public:
    // Stores the item's prolog lines, read from `lines`; items without a prolog, or already
    // stored, are skipped.
    void Add(const TCodeItem& item, const TStringList& lines);
    void Add(const std::vector<TCodeItem*>& items, const TStringList& lines);
    // The stored lines joined with CR LF, or empty.
    std::string GetPrologCode(const TCodeItem& item) const;
    int Count() const { return static_cast<int>(items_.size()); }
    void Clear() { items_.clear(); }

private:
    const TPrologCodeItem* Find(const TCodeItem& item) const;
    std::vector<TPrologCodeItem> items_;
};

} // namespace wf
