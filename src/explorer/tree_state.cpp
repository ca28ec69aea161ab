/*
 * Carries explorer tree state across a rebuild, keyed by node text. Save runs on the old tree and
 * Restore on the new one, which it walks once and matches case-insensitively. The derived state
 * also re-selects a messages node by its category.
 */
#include "explorer/tree_state.h"

#include "common/text.h"
#include "engine/model/messages_item.h"

namespace wf {

bool TTreeviewState::TLessText::operator()(const std::string& a, const std::string& b) const {
    return CompareText(a, b) < 0;
}

void TTreeviewState::Clear() {
    collapsed_.clear();
    selectedKey_.clear();
    topItemKey_.clear();
    HorizontalScroll = 0;
}

void TTreeviewState::Save(const TExplorerTree& tree) {
    collapsed_.clear();
    tree.ForEach([&](TExplorerNode& n) {
        // Only collapsed nodes with children are stored, so on Restore a node missing from the
        // set, including any new one, comes out expanded.
        if (!n.Expanded && n.HasChildren()) collapsed_.insert(NodeKey(n));
        return true;
    });
    topItemKey_ = tree.TopItem ? NodeKey(*tree.TopItem) : std::string();
    selectedKey_ = tree.Selected ? NodeKey(*tree.Selected) : std::string();
}

void TTreeviewState::Restore(TExplorerTree& tree) {
    TExplorerNode* selected = nullptr;
    TExplorerNode* top = nullptr;
    tree.ForEach([&](TExplorerNode& n) {
        const std::string key = NodeKey(n);
        // Only the first match in tree order counts, and an empty saved key matches nothing.
        if (!selected && !selectedKey_.empty() && SameText(key, selectedKey_)) selected = &n;
        if (!top && !topItemKey_.empty() && SameText(key, topItemKey_)) top = &n;
        if (Options & tsRestoreExpansion) n.Expanded = n.HasChildren() && !IsCollapsed(key);
        return true;
    });
    // Each part applies only when its option bit is set and a node with the saved key still
    // exists.
    if ((Options & tsRestoreTopItem) && top) tree.TopItem = top;
    if ((Options & tsRestoreSelection) && selected) tree.Selected = selected;
}

std::string TExplorerTreeState::NodeKey(const TExplorerNode& node) const {
    return node.Text + "::" + std::to_string(node.ImageIndex);
}

void TExplorerTreeState::Restore(TExplorerTree& tree) {
    TTreeviewState::Restore(tree);
    if (MessageCategory.empty()) return;
    auto find = [&](const std::string& category) {
        TExplorerNode* found = nullptr;
        tree.ForEach([&](TExplorerNode& n) {
            // A ckError node's data is a TMessagesItem, and the walk stops at the first one with
            // the category.
            if (n.Data && n.Data->Kind() == ckError &&
                SameText(static_cast<TMessagesItem*>(n.Data)->Category(), category))
                found = &n;
            return !found;
        });
        return found;
    };
    TExplorerNode* node = find(MessageCategory);
    // Falls back to the kHintsCategory node. If neither is found, the category is cleared so later
    // restores skip this search.
    if (!node && !SameText(MessageCategory, kHintsCategory)) node = find(kHintsCategory);
    if (node)
        tree.Selected = node;
    else
        MessageCategory.clear();
}

} // namespace wf
