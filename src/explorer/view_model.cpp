#include "explorer/view_model.h"

#include "common/text.h"

namespace wf {

int TExplorerNode::Level() const {
    int level = 0;
    for (const TExplorerNode* p = Parent; p; p = p->Parent) ++level;
    return level;
}

std::string TExplorerNode::Path() const {
    std::string path = Text;
    for (const TExplorerNode* p = Parent; p; p = p->Parent) path = p->Text + "/" + path;
    return path;
}

TExplorerNode* TExplorerTree::Add(TExplorerNode* parent, std::string text, int image,
                                  TCodeItem* data) {
    auto node = std::make_unique<TExplorerNode>();
    node->Text = std::move(text);
    node->ImageIndex = image;
    node->Data = data;
    node->Parent = parent;
    TExplorerNode* raw = node.get();
    (parent ? parent->Children : roots_).push_back(std::move(node));
    return raw;
}

TExplorerTree::~TExplorerTree() {
    Clear();
}

// Nodes are freed one at a time, children taken out first: a node's own destructor would free
// its subtree a stack frame per level, and a tree (an inheritance chain) can be as deep as the
// unit is long.
void TExplorerTree::Clear() {
    Selected = nullptr;
    TopItem = nullptr;
    std::vector<std::unique_ptr<TExplorerNode>> pending = std::move(roots_);
    roots_.clear();
    while (!pending.empty()) {
        std::unique_ptr<TExplorerNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto& c : node->Children) pending.push_back(std::move(c));
    }
}

void TExplorerTree::ForEach(const std::function<bool(TExplorerNode&)>& f) const {
    // Tree order with a stack of its own: per level, the siblings still to visit.
    using TSiblings = std::vector<std::unique_ptr<TExplorerNode>>;
    std::vector<std::pair<const TSiblings*, size_t>> stack{{&roots_, 0}};
    while (!stack.empty()) {
        auto& [siblings, next] = stack.back();
        if (next == siblings->size()) {
            stack.pop_back();
            continue;
        }
        TExplorerNode& n = *(*siblings)[next++];
        if (!f(n)) return;
        if (!n.Children.empty()) stack.push_back({&n.Children, 0});
    }
}

TExplorerNode* TExplorerTree::FindByData(const TCodeItem* item) const {
    TExplorerNode* found = nullptr;
    if (!item) return nullptr;
    ForEach([&](TExplorerNode& n) {
        if (n.Data == item) found = &n;
        return !found;
    });
    return found;
}

namespace {

// Whether the node's path is `path`, compared a text at a time from the node up, so that a deep
// tree is not turned into a path per node. Texts outside ASCII can fold to other byte lengths:
// such a path is compared whole.
bool HasPath(const TExplorerNode& node, std::string_view path) {
    for (char c : path)
        if (static_cast<unsigned char>(c) >= 0x80) return SameText(node.Path(), path);
    for (const TExplorerNode* n = &node; n; n = n->Parent) {
        if (path.size() < n->Text.size() ||
            !SameText(path.substr(path.size() - n->Text.size()), n->Text))
            return false;
        path.remove_suffix(n->Text.size());
        if (!n->Parent) return path.empty();
        if (path.empty() || path.back() != '/') return false;
        path.remove_suffix(1);
    }
    return false;
}

} // namespace

TExplorerNode* TExplorerTree::FindByText(const std::string& textOrPath) const {
    TExplorerNode* byPath = nullptr;
    TExplorerNode* byText = nullptr;
    ForEach([&](TExplorerNode& n) {
        if (HasPath(n, textOrPath))
            byPath = &n;
        else if (!byText && SameText(n.Text, textOrPath))
            byText = &n;
        return !byPath;
    });
    return byPath ? byPath : byText;
}

void TExplorerTree::ExpandAll() {
    ForEach([](TExplorerNode& n) {
        n.Expanded = n.HasChildren();
        return true;
    });
}

int TExplorerList::IndexOf(const TCodeItem* item) const {
    if (!item) return -1;
    for (size_t i = 0; i < Rows.size(); ++i)
        if (Rows[i].Item == item) return int(i);
    return -1;
}

} // namespace wf
