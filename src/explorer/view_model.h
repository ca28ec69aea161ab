#pragma once
// What the explorer's two widgets show, as plain data: a tree of nodes (text, image, bold,
// expanded) and a flat list of rows (image, state image, indentation, text). Editors draw it;
// the command line prints it; a language server serves it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wf {

class TCodeItem;

struct TExplorerNode {
    std::string Text;
    int ImageIndex = -1;
    bool Bold = false;
    bool Expanded = false;
    // A model item, a messages item or a display item; never null for nodes the builder makes.
    TCodeItem* Data = nullptr;
    TExplorerNode* Parent = nullptr;
    std::vector<std::unique_ptr<TExplorerNode>> Children;

    bool HasChildren() const { return !Children.empty(); }
    int Level() const;
    // "Outer/Inner/Node": the texts from the root down.
    std::string Path() const;
};

struct TExplorerRow {
    TCodeItem* Item = nullptr; // null for message rows
    int ImageIndex = -1;
    int StateImageIndex = -1;
    bool Indented = false;
    std::string Text;
    std::string Hint;
    // Message rows: the 1-based line the message is about; -1 otherwise.
    int Line = -1;
};

class TExplorerTree {
public:
    TExplorerTree() = default;
    TExplorerTree(const TExplorerTree&) = delete;
    TExplorerTree& operator=(const TExplorerTree&) = delete;
    ~TExplorerTree();

    TExplorerNode* Add(TExplorerNode* parent, std::string text, int image, TCodeItem* data);
    void Clear();
    bool Empty() const { return roots_.empty(); }
    const std::vector<std::unique_ptr<TExplorerNode>>& Roots() const { return roots_; }

    // Every node in tree order (a node before its children); stops when `f` answers false.
    void ForEach(const std::function<bool(TExplorerNode&)>& f) const;
    // The first node (tree order) whose data is the item.
    TExplorerNode* FindByData(const TCodeItem* item) const;
    // A node by its path ("TOuter/TInner") or, failing that, the first node with that text;
    // texts compare without regard to case.
    TExplorerNode* FindByText(const std::string& textOrPath) const;
    void ExpandAll();

    TExplorerNode* Selected = nullptr;
    TExplorerNode* TopItem = nullptr;

private:
    std::vector<std::unique_ptr<TExplorerNode>> roots_;
};

struct TExplorerList {
    std::vector<TExplorerRow> Rows;
    int Selected = -1;
    int TopRow = 0;
    int IndexOf(const TCodeItem* item) const;
};

} // namespace wf
