#include "explorer/view_json.h"

#include "engine/model/code_item.h"
#include "explorer/explorer_model.h"
#include "explorer/item_names.h"

namespace wf {

void AddPosition(nlohmann::ordered_json& j, const TCodeItem& item) {
    if (item.LineNr() < 0) return;
    j["line"] = item.LineNr() + 1;
    j["col"] = item.ItemStartPos();
    j["endLine"] = item.EndLine() + 1;
    j["endCol"] = item.EndPos();
}

nlohmann::ordered_json NodeJson(const TExplorerNode& node, const TExplorerNode* selected) {
    nlohmann::ordered_json j;
    j["text"] = node.Text;
    if (node.Data) j["kind"] = KindName(*node.Data);
    j["image"] = node.ImageIndex;
    j["bold"] = node.Bold;
    j["expanded"] = node.Expanded;
    if (&node == selected) j["selected"] = true;
    if (node.Data) AddPosition(j, *node.Data);
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (const auto& c : node.Children) children.push_back(NodeJson(*c, selected));
    j["children"] = std::move(children);
    return j;
}

nlohmann::ordered_json RowJson(const TExplorerRow& row) {
    nlohmann::ordered_json j;
    j["text"] = row.Text;
    if (row.Item) {
        j["kind"] = KindName(*row.Item);
        j["name"] = row.Item->Name();
        j["visibility"] = std::string(VisibilityText(row.Item->Visibility()));
    }
    j["image"] = row.ImageIndex;
    j["stateImage"] = row.StateImageIndex;
    j["indented"] = row.Indented;
    if (row.Item)
        AddPosition(j, *row.Item);
    else if (row.Line >= 0)
        j["line"] = row.Line;
    return j;
}

nlohmann::ordered_json ExplorerJson(const TExplorerModel& model) {
    static const char* kModes[] = {"code", "sorted", "hierarchy"};
    nlohmann::ordered_json j;
    j["mode"] = kModes[model.Options().ContentsDisplayMode()];
    const TExplorerTree& tree = model.Tree();
    nlohmann::ordered_json roots = nlohmann::ordered_json::array();
    for (const auto& n : tree.Roots()) roots.push_back(NodeJson(*n, tree.Selected));
    j["tree"] = std::move(roots);
    j["selectedNode"] = tree.Selected ? nlohmann::ordered_json(tree.Selected->Path()) : nullptr;
    nlohmann::ordered_json members;
    members["node"] = j["selectedNode"];
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const TExplorerRow& r : model.List().Rows) rows.push_back(RowJson(r));
    members["rows"] = std::move(rows);
    members["selectedRow"] = model.List().Selected;
    j["members"] = std::move(members);
    return j;
}

} // namespace wf
