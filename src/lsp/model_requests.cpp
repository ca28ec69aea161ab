/*
 * Turns a document's code model into LSP answers: document symbols, folding ranges, declaration
 * and implementation links, hover, diagnostics and the explorer view. Model lines are used
 * directly as LSP lines, while model columns are converted through CharacterOfColumn and
 * ColumnOfCharacter under the client's encoding. Positions are worked out as TPos and TRange and
 * become JSON only at the end. The tree walks recurse over Child(i), and items with no kind, no
 * position or a grouping role are passed through so that their children still count.
 */
#include "lsp/model_requests.h"

#include <nlohmann/json.hpp>

#include "common/text.h"
#include "engine/model/messages_item.h"
#include "engine/model/proc_items.h"
#include "explorer/explorer_model.h"
#include "explorer/explorer_options.h"
#include "explorer/view_json.h"

#include <stdexcept>

namespace wf::lsp {

using nlohmann::json;

// Maps item kinds to LSP SymbolKind numbers; 0 is not a valid kind and tells CollectSymbols that
// the item has no symbol of its own.
int SymbolKindOf(const TCodeItem& item) {
    switch (item.Kind()) {
    case ckNameSpace: return 3;
    case ckClass:
    case ckObject:
    case ckHelper:
    case ckRecordHelper: return 5;
    case ckMethod: {
        auto* proc = dynamic_cast<const TProcItem*>(&item);
        // A constructor gets its own kind; a method item that is not a TProcItem counts as a plain
        // method.
        return proc && proc->MethodKind() == mkConstructor ? 9 : 6;
    }
    case ckMethodImpl: return 6;
    case ckProperty: return 7;
    case ckField: return 8;
    case ckEnum: return 10;
    case ckInterface:
    case ckDispInterface: return 11;
    case ckProcedure: return 12;
    case ckVar: return 13;
    case ckEnumValue: return 22;
    case ckRecord: return 23;
    case ckEvent: return 24;
    case ckDelegate:
    case ckFunctionPointer:
    case ckMethodReference:
    case ckUnhandledType: return 26;
    default: return 0;
    }
}

namespace {

// Only method implementations fold, not method declarations, along with type bodies, enums and
// procedures.
bool IsFoldable(TCodeItemKind kind) {
    switch (kind) {
    case ckClass:
    case ckObject:
    case ckHelper:
    case ckRecordHelper:
    case ckInterface:
    case ckDispInterface:
    case ckRecord:
    case ckEnum:
    case ckProcedure:
    case ckMethodImpl: return true;
    default: return false;
    }
}

// Positions and ranges are worked out as numbers and become JSON once: a large unit has
// thousands of symbols, and JSON objects are costly to copy and compare.
struct TPos {
    int32_t Line = 0, Character = 0;
    bool operator<(const TPos& o) const {
        return Line < o.Line || (Line == o.Line && Character < o.Character);
    }
};
struct TRange {
    TPos Start, End;
};

TPos PosOf(TTextDocument& doc, int32_t line, int32_t column, TPositionEncoding encoding) {
    line = std::max(line, 0);
    return {line, CharacterOfColumn(doc.Line(line), column, encoding)};
}

json ToJson(TPos p) {
    json j(json::value_t::object);
    auto& o = j.get_ref<json::object_t&>();
    o.emplace("line", p.Line);
    o.emplace("character", p.Character);
    return j;
}

json ToJson(const TRange& r) {
    json j(json::value_t::object);
    auto& o = j.get_ref<json::object_t&>();
    o.emplace("start", ToJson(r.Start));
    o.emplace("end", ToJson(r.End));
    return j;
}

json Position(TTextDocument& doc, int32_t line, int32_t column, TPositionEncoding encoding) {
    return ToJson(PosOf(doc, line, column, encoding));
}

bool HasPosition(const TCodeItem& item) {
    // Columns are 1-based, so a start column of 0 means the item has no position.
    return item.LineNr() >= 0 && item.ItemStartPos() >= 1;
}

// A range whose end lies before its start (a half-typed item) shrinks to its start.
TRange OrderedRange(TPos start, TPos end) {
    return {start, end < start ? start : end};
}

TRange ItemRangeOf(TTextDocument& doc, const TCodeItem& item, TPositionEncoding encoding) {
    TPos start = PosOf(doc, item.LineNr(), item.ItemStartPos(), encoding);
    int32_t endLine = item.EndLine();
    // An end line before the start line, or an end column below 1, collapses the range to its
    // start.
    TPos end = endLine < item.LineNr() || item.EndPos() < 1
                   ? start
                   : PosOf(doc, endLine, item.EndPos(), encoding);
    return OrderedRange(start, end);
}

// The heading of an item: from its start to the end of its header, the part an editor selects.
TRange HeaderRangeOf(TTextDocument& doc, const TCodeItem& item, TPositionEncoding encoding) {
    TPos start = PosOf(doc, item.LineNr(), item.ItemStartPos(), encoding);
    int32_t line = item.HeaderEndLine();
    // A missing header end gives an empty range at the start.
    if (line < item.LineNr() || item.HeaderEndPos() < 1) return {start, start};
    return OrderedRange(start, PosOf(doc, line, item.HeaderEndPos(), encoding));
}

json HeaderRange(TTextDocument& doc, const TCodeItem& item, TPositionEncoding encoding) {
    return ToJson(HeaderRangeOf(doc, item, encoding));
}

void CollectSymbols(TTextDocument& doc, const TCodeItem& owner, TPositionEncoding encoding,
                    json& out) {
    for (int i = 0; i < owner.ChildCount(); ++i) {
        const TCodeItem& child = *owner.Child(i);
        // Errors and uses clauses are skipped together with everything inside them.
        if (child.Kind() == ckError || child.Kind() == ckUses) continue;
        int kind = SymbolKindOf(child);
        // Items that cannot be symbols do not appear themselves, but their children are lifted to
        // the owner's level.
        if (kind == 0 || !HasPosition(child) || child.Name().empty()) {
            CollectSymbols(doc, child, encoding, out);
            continue;
        }
        TRange range = ItemRangeOf(doc, child, encoding);
        TRange selection = HeaderRangeOf(doc, child, encoding);
        // Clients drop the whole answer when a selection range sticks out of its range.
        if (range.End < selection.End) selection = {range.Start, range.Start};
        json symbol(json::value_t::object);
        auto& fields = symbol.get_ref<json::object_t&>();
        fields.emplace("name", child.Name());
        fields.emplace("kind", kind);
        fields.emplace("range", ToJson(range));
        fields.emplace("selectionRange", ToJson(selection));
        if (child.Kind() == ckMethodImpl) {
            auto& impl = static_cast<const TMethodImplItem&>(child);
            // Only method implementations carry a detail, namely their class name when it is not
            // empty.
            if (!impl.BaseClass().empty()) fields.emplace("detail", std::string(impl.BaseClass()));
        }
        json children = json::array();
        CollectSymbols(doc, child, encoding, children);
        // Leaf symbols get no children key at all.
        if (!children.empty()) fields.emplace("children", std::move(children));
        out.push_back(std::move(symbol));
    }
}

// Strict order: equal positions are not before each other.
bool Before(int32_t line, int32_t col, int32_t otherLine, int32_t otherCol) {
    return line < otherLine || (line == otherLine && col < otherCol);
}

bool Contains(const TCodeItem& item, int32_t line, int32_t col) {
    if (!HasPosition(item)) return false;
    if (Before(line, col, item.LineNr(), item.ItemStartPos())) return false;
    int32_t endLine = std::max(item.EndLine(), item.LineNr());
    // An item without a valid end line ends at its own start column, so it contains only its start
    // point; both ends are inclusive.
    int32_t endCol = item.EndLine() < item.LineNr() ? item.ItemStartPos() : item.EndPos();
    return !Before(endLine, endCol, line, col);
}

// Sections and visibility blocks group items but are nothing to point at.
bool IsGrouping(TCodeItemKind kind) {
    return kind == ckModuleSection || kind == ckCodeSection || kind == ckVisibility ||
           kind == ckUses || kind == ckVariantSection || kind == ckError;
}

// The innermost item whose text holds the position.
TCodeItem* ItemAt(TCodeItem& owner, int32_t line, int32_t col) {
    for (int i = 0; i < owner.ChildCount(); ++i) {
        TCodeItem& child = *owner.Child(i);
        if (child.Kind() == ckError) continue;
        // Grouping and unpositioned items are searched through but never returned; the first
        // positioned child that contains the position wins, even if a later sibling also contains
        // it.
        if (IsGrouping(child.Kind()) || !HasPosition(child)) {
            if (TCodeItem* inner = ItemAt(child, line, col)) return inner;
            continue;
        }
        if (Contains(child, line, col)) {
            TCodeItem* inner = ItemAt(child, line, col);
            // The deepest containing item is returned, falling back to this child.
            return inner ? inner : &child;
        }
    }
    return nullptr;
}

TCodeItem* ItemUnder(TTextDocument& doc, TLspPosition at, TPositionEncoding encoding) {
    TModuleItem* module = doc.Model();
    // This check also guards doc.Line; a missing model or an out-of-range line gives no item.
    if (!module || at.Line < 0 || at.Line >= doc.LineCount()) return nullptr;
    int32_t col = ColumnOfCharacter(doc.Line(at.Line), at.Character, encoding);
    return ItemAt(*module, at.Line, col);
}

void CollectFolds(const TCodeItem& owner, json& out) {
    for (int i = 0; i < owner.ChildCount(); ++i) {
        const TCodeItem& child = *owner.Child(i);
        // Only items spanning more than one line fold; nested items follow their owner in the
        // output.
        if (IsFoldable(child.Kind()) && child.LineNr() >= 0 && child.EndLine() > child.LineNr())
            out.push_back({{"startLine", child.LineNr()}, {"endLine", child.EndLine()}});
        CollectFolds(child, out);
    }
}

void CollectRegions(const TSourceRegion& region, json& out) {
    for (int i = 0; i < region.ChildCount(); ++i) {
        const TSourceRegion& child = *region.Child(i);
        // Regions still open, and regions on a single line, are left out, but their children are
        // still searched.
        if (!child.IsOpen() && child.EndLine() > child.StartLine())
            out.push_back({{"startLine", child.StartLine()},
                           {"endLine", child.EndLine()},
                           {"kind", "region"}});
        CollectRegions(child, out);
    }
}

void CollectMessages(TTextDocument& doc, const TMessagesItem& messages, TPositionEncoding encoding,
                     json& out) {
    for (const TMessageDetails& m : messages.MessageList()) {
        // Message lines are 1-based and columns are raised to at least 1; the range is empty at
        // that point.
        json at = Position(doc, m.Line - 1, std::max(m.Col, 1), encoding);
        // Uses LSP severities: errors are 1, warnings are 2, and every other severity becomes a
        // hint (4).
        int severity = m.Severity == msError ? 1 : m.Severity == msWarning ? 2 : 4;
        out.push_back({{"range", {{"start", at}, {"end", at}}},
                       {"severity", severity},
                       {"source", "wayfinder"},
                       {"message", m.Text}});
    }
    // Only children that are themselves message items are walked.
    for (int i = 0; i < messages.ChildCount(); ++i)
        if (auto* child = dynamic_cast<const TMessagesItem*>(messages.Child(i)))
            CollectMessages(doc, *child, encoding, out);
}

std::vector<std::string> Names(const json& params, const char* key) {
    std::vector<std::string> names;
    // An absent key gives an empty list; a present key of the wrong shape throws.
    if (!params.contains(key)) return names;
    const json& value = params[key];
    if (!value.is_array()) throw std::invalid_argument(std::string(key) + " must be an array");
    for (const json& v : value) {
        if (!v.is_string()) throw std::invalid_argument(std::string(key) + " must hold strings");
        names.push_back(v.get<std::string>());
    }
    return names;
}

TMemberKindSet MemberKinds(const std::vector<std::string>& names) {
    static const std::pair<const char*, mk::TCodeItemKind> kNames[] = {
        {"field", mk::ckField},
        {"method", mk::ckMethod},
        {"property", mk::ckProperty},
        {"event", mk::ckEvent},
        {"resclause", mk::ckResClause}};
    TMemberKindSet kinds;
    for (const std::string& name : names) {
        // "all" adds every member kind; the names combine as a union, and a name that matches
        // nothing throws.
        bool found = SameText(name, "all");
        if (found) kinds = kAllMemberKinds;
        for (auto& [text, kind] : kNames)
            if (SameText(name, text)) {
                kinds.Include(kind);
                found = true;
            }
        if (!found) throw std::invalid_argument("unknown member kind \"" + name + "\"");
    }
    return kinds;
}

TVisibilitySet Visibilities(const std::vector<std::string>& names) {
    TVisibilitySet set;
    for (std::string name : names) {
        for (char& c : name)
            if (c == '-' || c == '_') c = ' ';
        bool found = SameText(name, "all");
        if (found) set = kAllVisibilities;
        // Each of the 8 visibility values is compared against the name, and scDefault also accepts
        // "default".
        for (int v = 0; v < 8; ++v)
            if (SameText(name, VisibilityText(TVisibility(v))) ||
                (v == scDefault && SameText(name, "default"))) {
                set.Include(mk::TVisibility(v));
                found = true;
            }
        if (!found) throw std::invalid_argument("unknown visibility \"" + name + "\"");
    }
    return set;
}

} // namespace

json DocumentSymbols(TTextDocument& doc, TPositionEncoding encoding) {
    json out = json::array();
    // A document without a model gives an empty array.
    if (TModuleItem* module = doc.Model()) CollectSymbols(doc, *module, encoding, out);
    return out;
}

json FoldingRanges(TTextDocument& doc) {
    json out = json::array();
    if (TModuleItem* module = doc.Model()) {
        CollectFolds(*module, out);
        // Folds from code items come first, then closed source regions, which are tagged as
        // regions.
        CollectRegions(module->RootRegion(), out);
    }
    return out;
}

json RoutineLink(TTextDocument& doc, TLspPosition at, TLinkTarget target,
                 TPositionEncoding encoding) {
    json out = json::array();
    auto* proc = dynamic_cast<TProcItem*>(ItemUnder(doc, at, encoding));
    if (!proc) return out;
    TProcItem* goal = nullptr;
    switch (target) {
    // Goes to the implementation if there is one, otherwise to the declaration.
    case TLinkTarget::Partner: goal = proc->ImplItem() ? proc->ImplItem() : proc->DeclItem(); break;
    // Falls back to the item itself when it has no separate declaration.
    case TLinkTarget::Declaration: goal = proc->DeclItem() ? proc->DeclItem() : proc; break;
    case TLinkTarget::Implementation:
        // An implementation is its own; a declaration without one (abstract, external) has none.
        goal = proc->ImplItem() ? proc->ImplItem() : proc->DeclItem() ? proc : nullptr;
        break;
    }
    // A target without a position gives an empty array; the link points at the target's header.
    if (goal && HasPosition(*goal))
        out.push_back({{"uri", doc.Uri()}, {"range", HeaderRange(doc, *goal, encoding)}});
    return out;
}

json HoverAt(TTextDocument& doc, TLspPosition at, TPositionEncoding encoding) {
    TCodeItem* item = ItemUnder(doc, at, encoding);
    // A null result tells the client that there is no hover.
    if (!item) return nullptr;
    std::string text = item->GetDeclaration();
    if (text.empty()) return nullptr;
    // The declaration is shown as a Pascal code block covering the item's header.
    return {{"contents", {{"kind", "markdown"}, {"value", "```pascal\n" + text + "\n```"}}},
            {"range", HeaderRange(doc, *item, encoding)}};
}

json Diagnostics(TTextDocument& doc, TPositionEncoding encoding) {
    json out = json::array();
    CollectMessages(doc, doc.ParserMessages(), encoding, out);
    return out;
}

json ExplorerView(TTextDocument& doc, const json& params, TPositionEncoding encoding) {
    TRookOptions options;
    TSearchBarOptions search;
    TExplorerFormState state;
    if (params.contains("mode")) {
        const json& m = params["mode"];
        std::string mode = m.is_string() ? m.get<std::string>() : "";
        TContentsDisplayMode value;
        // A non-string or unknown mode maps to the empty name; when EnumFromName rejects it, the
        // request throws.
        if (!EnumFromName(mode == "code"        ? "dmCode"
                          : mode == "sorted"    ? "dmSorted"
                          : mode == "hierarchy" ? "dmHierarchy"
                                                : "",
                          value))
            throw std::invalid_argument("mode must be code, sorted or hierarchy");
        options.SetContentsDisplayMode(value);
    }
    // Filters go into the form state before Refresh builds the tree.
    if (params.contains("kinds")) state.SetMemberFilter(MemberKinds(Names(params, "kinds")));
    if (params.contains("visibility"))
        state.SetVisibilityFilter(Visibilities(Names(params, "visibility")));

    TModuleItem* module = doc.Model();
    TExplorerModel model(options, state, search);
    model.Refresh(module, const_cast<TMessagesItem*>(&doc.ParserMessages()));
    // search and members are ignored unless they are strings; the search text is applied after the
    // refresh.
    if (params.contains("search") && params["search"].is_string())
        model.SetSearchText(params["search"].get<std::string>());
    if (params.contains("members") && params["members"].is_string())
        if (TExplorerNode* node = model.Tree().FindByText(params["members"].get<std::string>()))
            model.SelectNode(node);
    if (params.contains("position") && params["position"].is_object()) {
        TLspPosition at{params["position"].value("line", 0),
                        params["position"].value("character", 0)};
        // A line outside the document is ignored instead of raising an error.
        if (at.Line >= 0 && at.Line < doc.LineCount())
            model.Locate(at.Line, ColumnOfCharacter(doc.Line(at.Line), at.Character, encoding));
    }
    nlohmann::ordered_json view = ExplorerJson(model);
    // The dump replaces invalid UTF-8 instead of throwing; parsing back into plain json loses the
    // ordered_json key order, because keys are then sorted.
    return json::parse(view.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

} // namespace wf::lsp
