/*
 * Builds a graph of named nodes joined by dependencies and orders it for a dependency structure
 * matrix. Each dependency keeps its source's Dependencies list and its target's Dependents list in
 * step through its setters. Partition works in four steps: it breaks cycles by reversing back
 * edges found in a depth-first search, numbers the nodes in reverse post-order, gives each node a
 * level one above its highest user, and reorders the owned nodes by level. It then undoes the
 * reversals but keeps WasReversed. TDSMGrid reads its cells from the ordered nodes, 1-based, with
 * columns as users and rows as used units.
 */
#include "analysis/dsm.h"

#include "common/format.h"
#include "common/text.h"

#include <algorithm>

namespace wf {

namespace {

// Only the first occurrence is removed.
void Unlink(std::vector<TDependency*>& list, TDependency* d) {
    auto it = std::find(list.begin(), list.end(), d);
    if (it != list.end()) list.erase(it);
}

// Reversed edges are left out of every walk and level count, so reversing a back edge in
// BreakCycles takes it out of the ordering.
bool Counts(const TDependency* d) {
    return d->Enabled && !d->Reversed;
}

} // namespace

void TDependency::SetSource(TNode* node) {
    if (source_) Unlink(source_->Dependencies, this);
    source_ = node;
    if (source_) source_->Dependencies.push_back(this);
}

void TDependency::SetTarget(TNode* node) {
    if (target_) Unlink(target_->Dependents, this);
    target_ = node;
    if (target_) target_->Dependents.push_back(this);
}

// Going through the setters moves the dependency between all four lists and appends it at their
// ends. Reversed toggles, so a second call restores the direction, as Partition's last loop does.
void TDependency::Reverse() {
    TNode* oldSource = source_;
    TNode* oldTarget = target_;
    SetSource(oldTarget);
    SetTarget(oldSource);
    Reversed = !Reversed;
}

bool TStructureGraph::NameLess::operator()(const std::string& a, const std::string& b) const {
    return CompareText(a, b) < 0;
}

TNode* TStructureGraph::AddNode(const std::string& name) {
    nodes_.push_back(std::make_unique<TNode>(name));
    // emplace keeps an existing entry, so with a repeated name FindNode still returns the first
    // node.
    byName_.emplace(name, nodes_.back().get());
    return nodes_.back().get();
}

TNode* TStructureGraph::FindNode(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

TDependency* TStructureGraph::AddDependency(TNode* source, const std::string& targetName,
                                            TDependencyKind kind) {
    TNode* target = FindNode(targetName);
    // Returns null for a null source or an unknown target name. A repeated pair adds a second
    // edge, but DependencyOf returns only the first one.
    if (!source || !target) return nullptr;
    dependencies_.push_back(std::make_unique<TDependency>());
    TDependency* d = dependencies_.back().get();
    d->Kind = kind;
    d->SetSource(source);
    d->SetTarget(target);
    return d;
}

TDependency* TStructureGraph::DependencyOf(const TNode& source, const TNode& target) const {
    for (TDependency* d : source.Dependencies)
        if (d->Target() == &target) return d;
    return nullptr;
}

void TStructureGraph::Clear() {
    dependencies_.clear();
    nodes_.clear();
    byName_.clear();
}

void TStructureGraph::ClearMarks() {
    for (const auto& n : nodes_) n->Visited = n->OnStack = false;
}

void TStructureGraph::BreakCycles(TNode& node) {
    node.Visited = node.OnStack = true;
    // The loop runs over a copy because Reverse removes d from node.Dependencies while the loop is
    // running.
    const std::vector<TDependency*> snapshot = node.Dependencies;
    for (TDependency* d : snapshot) {
        if (!Counts(d)) continue;
        if (d->Target() == &node) {
            d->Enabled = false; // a unit using itself
        } else if (d->Target()->OnStack) {
            d->Reverse();
            d->WasReversed = true;
        } else if (!d->Target()->Visited) {
            BreakCycles(*d->Target());
        }
    }
    node.OnStack = false;
}

void TStructureGraph::Levelize(TNode& node, std::vector<TNode*>& order) {
    node.Visited = true;
    for (TDependency* d : node.Dependencies)
        if (Counts(d) && !d->Target()->Visited) Levelize(*d->Target(), order);
    order.push_back(&node);
}

void TStructureGraph::Partition() {
    ClearMarks();
    for (const auto& n : nodes_)
        if (!n->Visited) BreakCycles(*n);
    ClearMarks();

    // Post-order puts each node after the units it uses; numbering backwards puts users first.
    std::vector<TNode*> order;
    order.reserve(nodes_.size());
    for (const auto& n : nodes_)
        if (!n->Visited) Levelize(*n, order);
    const int count = static_cast<int>(order.size());
    // If A uses B and B uses C, the post-order is C, B, A. The numbers are then C=3, B=2, A=1, and
    // the sort gives A, B, C.
    for (int i = 0; i < count; ++i) order[static_cast<size_t>(i)]->Number = count - i;
    std::sort(order.begin(), order.end(),
              [](const TNode* a, const TNode* b) { return a->Number < b->Number; });
    // Every counting user comes earlier in this order, so its level is already set. In the
    // example, A gets 1, B gets 2 and C gets 3.
    for (TNode* n : order) {
        int level = 0;
        for (TDependency* d : n->Dependents)
            if (Counts(d)) level = std::max(level, d->Source()->Level);
        n->Level = level + 1;
    }
    ClearMarks();

    // Equal levels keep the order found above, so that the result does not depend on the sort.
    std::vector<std::unique_ptr<TNode>> sorted;
    sorted.reserve(nodes_.size());
    // Each node appears once in order, so every owned pointer is moved exactly once. This search
    // is quadratic in the node count.
    for (TNode* n : order)
        for (auto& owned : nodes_)
            if (owned.get() == n) sorted.push_back(std::move(owned));
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->Level < b->Level; });
    nodes_ = std::move(sorted);

    // Restored edges keep WasReversed for the grid, and self-uses stay disabled.
    for (const auto& d : dependencies_)
        if (d->Reversed) d->Reverse();
}

TDSMCell TDSMGrid::Cell(int col, int row) const {
    TDSMCell cell;
    // Cells come from the node order that Partition left. The column's node is the user and the
    // row's node is the used unit.
    const TNode& user = graph_.Node(static_cast<size_t>(col - 1));
    const TNode& used = graph_.Node(static_cast<size_t>(row - 1));
    cell.Diagonal = col == row;
    cell.Background = cell.Diagonal ? kDiagonalColor : kWindowColor;
    if (const TDependency* d = graph_.DependencyOf(user, used)) {
        const bool isInterface = d->Kind == dkInterface;
        cell.Mark = isInterface ? TDSMCell::cmInterface : TDSMCell::cmImplementation;
        cell.Text = isInterface ? "+" : "-";
        cell.Background = kMarkedColor;
        cell.CycleCausing = d->WasReversed;
        cell.Disabled = !d->Enabled;
        // The hint's parts are separated by "\r", not by newlines.
        cell.Hint = Format("%s\r uses\r%s\r in the %s uses clause", user.Name, used.Name,
                           isInterface ? "interface" : "implementation");
    }
    return cell;
}

std::string TDSMGrid::ColumnHint(int col) const {
    return NodeName(col);
}
std::string TDSMGrid::RowHint(int row) const {
    return Format("%s dependencies", NodeName(row));
}

} // namespace wf
