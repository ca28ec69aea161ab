#pragma once
// The dependency structure matrix: a graph of units, partitioned so that units come after the
// units that use them, with the dependencies that close cycles marked.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace wf {

class TNode;

enum TDependencyKind : uint8_t { dkImplementation = 0, dkInterface = 1 };

class TDependency {
public:
    bool Enabled = true;
    bool Reversed = false;
    bool WasReversed = false; // closes a cycle: it was reversed to levelize the graph
    TDependencyKind Kind = dkInterface;

    TNode* Source() const { return source_; }
    TNode* Target() const { return target_; }
    // Setting the source or target moves the dependency between the nodes' lists.
    void SetSource(TNode* node);
    void SetTarget(TNode* node);
    // Swaps source and target and toggles Reversed.
    void Reverse();

private:
    TNode* source_ = nullptr;
    TNode* target_ = nullptr;
};

class TNode {
public:
    explicit TNode(std::string name) : Name(std::move(name)) {}
    std::string Name;
    int Level = 0;
    bool Visited = false;
    bool OnStack = false;
    std::vector<TDependency*> Dependencies; // outgoing
    std::vector<TDependency*> Dependents;   // incoming
    int Number = 0;                         // scratch of the levelizing sort
};

class TStructureGraph {
public:
    TNode* AddNode(const std::string& name);
    // Adds a dependency of `source` on the node named `targetName` (first match ignoring case);
    // nothing when there is no such node.
    TDependency* AddDependency(TNode* source, const std::string& targetName, TDependencyKind kind);
    TNode* FindNode(const std::string& name) const;
    // Breaks cycles, levelizes and orders the nodes by level, then restores the declared
    // directions (cycle-closing dependencies keep WasReversed).
    void Partition();
    void Clear();

    size_t NodeCount() const { return nodes_.size(); }
    TNode& Node(size_t i) const { return *nodes_[i]; }
    // The dependency of `source` on `target`, or null.
    TDependency* DependencyOf(const TNode& source, const TNode& target) const;

private:
    void BreakCycles(TNode& node);
    void Levelize(TNode& node, std::vector<TNode*>& order);
    void ClearMarks();

    struct NameLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    std::vector<std::unique_ptr<TNode>> nodes_;
    std::vector<std::unique_ptr<TDependency>> dependencies_;
    std::map<std::string, TNode*, NameLess> byName_; // the first node of each name
};

// What one cell of the matrix shows. Row 0 and column 0 are the headers; column j and row i
// (from 1) stand for node j-1 and node i-1 of the graph's order.
struct TDSMCell {
    enum TMark : uint8_t { cmNone, cmInterface, cmImplementation };
    TMark Mark = cmNone;
    bool CycleCausing = false; // the dependency closes a cycle
    bool Disabled = false;     // a unit using itself
    bool Diagonal = false;
    uint32_t Background = 0; // 0xRRGGBB
    std::string Text;        // "+", "-" or empty
    std::string Hint;
};

class TDSMGrid {
public:
    static constexpr uint32_t kMarkedColor = 0xFFD700;   // RGB 255, 215, 0
    static constexpr uint32_t kDiagonalColor = 0xE6E6FA; // RGB 230, 230, 250
    static constexpr uint32_t kWindowColor = 0xFFFFFF;
    static constexpr int kColumnWidth = 16;
    static constexpr int kRowHeight = 18;
    static constexpr const char* kFontName = "Verdana";

    explicit TDSMGrid(const TStructureGraph& graph) : graph_(graph) {}
    int RowCount() const { return static_cast<int>(graph_.NodeCount()) + 1; }
    int ColCount() const { return RowCount(); }
    // Cell (col, row), both from 1.
    TDSMCell Cell(int col, int row) const;
    // Hints of the headers: the node name; "%s dependencies".
    std::string ColumnHint(int col) const;
    std::string RowHint(int row) const;
    const std::string& NodeName(int index) const {
        return graph_.Node(static_cast<size_t>(index - 1)).Name;
    }

private:
    const TStructureGraph& graph_;
};

} // namespace wf
