#pragma once
// The explorer's view model as JSON: what an editor plug-in or a language server needs to draw
// both views. Lines are 1-based, columns 1-based in code points.
#include <iosfwd>
#include <nlohmann/json.hpp>

namespace wf {

class TCodeItem;
class TExplorerModel;
struct TExplorerNode;
struct TExplorerRow;

// Editors decode JSON with a nesting limit (Neovim's is 1,000 levels), and a tree as deep as the
// inheritance chain of a generated unit would exhaust the stack before: a node has its children
// down to `levels` levels (itself counted), and one whose children are left out says so.
inline constexpr int kTreeLevelsInJson = 200;
nlohmann::ordered_json NodeJson(const TExplorerNode& node, const TExplorerNode* selected,
                                int levels = kTreeLevelsInJson);
nlohmann::ordered_json RowJson(const TExplorerRow& row);
// { "mode", "tree", "selectedNode", "members": { "node", "rows", "selectedRow" } }
nlohmann::ordered_json ExplorerJson(const TExplorerModel& model);
// The same as `ExplorerJson` laid out by `dump(2)`, after the fields of `head`, written as it is
// produced: memory stays that of the view, however large.
void WriteExplorerJson(std::ostream& out, const TExplorerModel& model,
                       const nlohmann::ordered_json& head);
// "line", "col", "endLine", "endCol" of an item that has a position.
void AddPosition(nlohmann::ordered_json& j, const TCodeItem& item);

} // namespace wf
