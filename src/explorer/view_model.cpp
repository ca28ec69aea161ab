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

void TExplorerTree::Clear() {
    Selected = nullptr;
    TopItem = nullptr;
    roots_.clear();
}

namespace {
bool Walk(const std::vector<std::unique_ptr<TExplorerNode>>& nodes,
          const std::function<bool(TExplorerNode&)>& f) {
    for (const auto& n : nodes) {
        if (!f(*n)) return false;
        if (!Walk(n->Children, f)) return false;
    }
    return true;
}
} // namespace

void TExplorerTree::ForEach(const std::function<bool(TExplorerNode&)>& f) const {
    Walk(roots_, f);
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

TExplorerNode* TExplorerTree::FindByText(const std::string& textOrPath) const {
    TExplorerNode* byPath = nullptr;
    TExplorerNode* byText = nullptr;
    ForEach([&](TExplorerNode& n) {
        if (SameText(n.Path(), textOrPath))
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
