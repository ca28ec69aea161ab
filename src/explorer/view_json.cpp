/*
 * Turns the explorer tree and member list into JSON, either built whole by NodeJson, RowJson and
 * ExplorerJson or streamed by WriteExplorerJson through TJsonStream. Both forms share NodeFields
 * and AddPosition and cut the tree at kTreeLevelsInJson levels, so they yield the same document.
 * The streamed form walks the tree with its own stack and writes each piece as it is made.
 */
#include "explorer/view_json.h"

#include "engine/model/code_item.h"
#include "explorer/explorer_model.h"
#include "explorer/item_names.h"

#include <ostream>
#include <string>
#include <vector>

namespace wf {

void AddPosition(nlohmann::ordered_json& j, const TCodeItem& item) {
    if (item.LineNr() < 0) return;
    j["line"] = item.LineNr() + 1;
    j["col"] = item.ItemStartPos();
    j["endLine"] = item.EndLine() + 1;
    j["endCol"] = item.EndPos();
}

namespace {

// A node's own fields, everything but its children.
nlohmann::ordered_json NodeFields(const TExplorerNode& node, const TExplorerNode* selected) {
    nlohmann::ordered_json j;
    j["text"] = node.Text;
    if (node.Data) j["kind"] = KindName(*node.Data);
    j["image"] = node.ImageIndex;
    j["bold"] = node.Bold;
    j["expanded"] = node.Expanded;
    // Compared by address, so only the selected node carries the flag.
    if (&node == selected) j["selected"] = true;
    if (node.Data) AddPosition(j, *node.Data);
    return j;
}

// Writes JSON laid out as `dump(2)` lays it out, one piece at a time, so that a large view is
// never held as one document.
class TJsonStream {
public:
    explicit TJsonStream(std::ostream& out) : out_(out) {}

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    void Key(const std::string& key) {
        NextElement();
        // Dumping the key as a JSON value adds its quotes and escapes.
        out_ << nlohmann::ordered_json(key).dump() << ": ";
        afterKey_ = true;
    }
    void Value(const nlohmann::ordered_json& value) {
        // A value right after a key stays on the key's line instead of starting a new element.
        if (!afterKey_) NextElement();
        afterKey_ = false;
        // Strings hold no raw line breaks, so every one is a break of the layout.
        const std::string indent = "\n" + std::string(2 * open_.size(), ' ');
        // Each break in the nested dump is shifted by the current depth. At depth 2, for example,
        // it becomes a newline plus four spaces.
        for (char c : value.dump(2)) {
            if (c == '\n')
                out_ << indent;
            else
                out_ << c;
        }
    }
    void Field(const std::string& key, const nlohmann::ordered_json& value) {
        Key(key);
        Value(value);
    }

private:
    void NextElement() {
        if (open_.empty()) return;
        // The first element of a container follows a bare newline and later ones a comma.
        // Indentation is two spaces per open container.
        out_ << (open_.back() ? "\n" : ",\n") << std::string(2 * open_.size(), ' ');
        open_.back() = false;
    }
    void Open(char bracket) {
        if (!afterKey_) NextElement();
        afterKey_ = false;
        out_ << bracket;
        open_.push_back(true);
    }
    void Close(char bracket) {
        // A container with nothing in it closes on the same line, as [] or {}, which matches
        // dump(2).
        const bool empty = open_.back();
        open_.pop_back();
        if (!empty) out_ << "\n" << std::string(2 * open_.size(), ' ');
        out_ << bracket;
    }

    std::ostream& out_;
    std::vector<bool> open_; // per open container: nothing written in it yet
    bool afterKey_ = false;
};

// With a stack of its own: the tree can be as deep as an inheritance chain is long.
void WriteNode(TJsonStream& json, const TExplorerNode& root, const TExplorerNode* selected) {
    // Each entry is a node whose children array is open, plus the index of its next child to
    // write.
    std::vector<std::pair<const TExplorerNode*, size_t>> open; // node, next child
    auto begin = [&](const TExplorerNode& node) {
        json.BeginObject();
        const nlohmann::ordered_json fields = NodeFields(node, selected);
        for (const auto& [key, value] : fields.items()) json.Field(key, value);
        // The levels NodeJson keeps, so that both forms stay one document.
        const bool last = open.size() + 1 >= static_cast<size_t>(kTreeLevelsInJson);
        // Counting the root as level 1, a node at level kTreeLevelsInJson is marked if it has
        // children. Its next index starts at the end, so its array closes empty.
        if (last && !node.Children.empty()) json.Field("deeperLevelsLeftOut", true);
        json.Key("children");
        json.BeginArray();
        open.emplace_back(&node, last ? node.Children.size() : 0);
    };
    begin(root);
    while (!open.empty()) {
        auto& [node, next] = open.back();
        // All children are written, so this node's array and object are closed.
        if (next == node->Children.size()) {
            json.EndArray();
            json.EndObject();
            open.pop_back();
            continue;
        }
        begin(*node->Children[next++]); // `node` and `next` are not used after this
    }
}

const char* ModeName(const TExplorerModel& model) {
    static const char* kModes[] = {"code", "sorted", "hierarchy"};
    // The mode value indexes the three names directly, so it must be 0, 1 or 2.
    return kModes[model.Options().ContentsDisplayMode()];
}

} // namespace

nlohmann::ordered_json NodeJson(const TExplorerNode& node, const TExplorerNode* selected,
                                int levels) {
    nlohmann::ordered_json j = NodeFields(node, selected);
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    // levels counts this node, so at 1 only its own fields are written, plus the flag when
    // children are dropped. Children are always an array, empty when cut.
    if (levels > 1)
        for (const auto& c : node.Children) children.push_back(NodeJson(*c, selected, levels - 1));
    else if (!node.Children.empty())
        j["deeperLevelsLeftOut"] = true;
    j["children"] = std::move(children);
    return j;
}

nlohmann::ordered_json RowJson(const TExplorerRow& row) {
    nlohmann::ordered_json j;
    j["text"] = row.Text;
    // A row without an item gets no kind, name or visibility, and gets a line only when its own
    // line is not negative.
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
    nlohmann::ordered_json j;
    j["mode"] = ModeName(model);
    const TExplorerTree& tree = model.Tree();
    nlohmann::ordered_json roots = nlohmann::ordered_json::array();
    for (const auto& n : tree.Roots()) roots.push_back(NodeJson(*n, tree.Selected));
    j["tree"] = std::move(roots);
    // The selection's slash-joined text path, or null when nothing is selected.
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

namespace wf {

// The fields of head come first, then the same keys in the same order as ExplorerJson.
void WriteExplorerJson(std::ostream& out, const TExplorerModel& model,
                       const nlohmann::ordered_json& head) {
    TJsonStream json(out);
    json.BeginObject();
    for (const auto& [key, value] : head.items()) json.Field(key, value);
    json.Field("mode", ModeName(model));
    const TExplorerTree& tree = model.Tree();
    json.Key("tree");
    json.BeginArray();
    for (const auto& n : tree.Roots()) WriteNode(json, *n, tree.Selected);
    json.EndArray();
    const nlohmann::ordered_json selected =
        tree.Selected ? nlohmann::ordered_json(tree.Selected->Path()) : nullptr;
    json.Field("selectedNode", selected);
    json.Key("members");
    json.BeginObject();
    json.Field("node", selected);
    json.Key("rows");
    json.BeginArray();
    // Rows are array elements, so they are written through Value with no key.
    for (const TExplorerRow& r : model.List().Rows) json.Value(RowJson(r));
    json.EndArray();
    json.Field("selectedRow", model.List().Selected);
    json.EndObject();
    json.EndObject();
}

} // namespace wf
