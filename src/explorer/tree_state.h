#pragma once
// What survives a rebuild of the explorer tree: the nodes the user collapsed, the selection and
// the top item, all remembered by node key. Nodes that are new after a rebuild come out expanded.
#include "explorer/view_model.h"

#include <set>
#include <string>

namespace wf {

enum TTreeStateOption : int {
    tsRestoreExpansion = 1,
    tsRestoreTopItem = 2,
    tsRestoreSelection = 4,
    tsRestoreScroll = 8,
};

class TTreeviewState {
public:
    virtual ~TTreeviewState() = default;
    void Save(const TExplorerTree& tree);
    void Restore(TExplorerTree& tree);
    void Clear();
    virtual std::string NodeKey(const TExplorerNode& node) const { return node.Text; }

    int Options = 15;
    int HorizontalScroll = 0;
    const std::string& SelectedKey() const { return selectedKey_; }
    const std::string& TopItemKey() const { return topItemKey_; }
    bool IsCollapsed(const std::string& key) const { return collapsed_.count(key) > 0; }
    size_t CollapsedCount() const { return collapsed_.size(); }

private:
    struct TLessText {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    std::set<std::string, TLessText> collapsed_;
    std::string selectedKey_, topItemKey_;
};

// Keys are "text::image", so that a class and an interface of the same name keep their own
// state. Also re-selects a messages node by category, since its caption carries a count.
class TExplorerTreeState : public TTreeviewState {
public:
    std::string NodeKey(const TExplorerNode& node) const override;
    void Restore(TExplorerTree& tree);
    // The category of the messages node selected before the rebuild, or empty.
    std::string MessageCategory;
};

inline constexpr const char* kHintsCategory = "Deve Rizoduv";

} // namespace wf
