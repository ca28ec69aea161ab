/*
 * Renders an explorer model as aligned text for a terminal. The tree is flattened depth-first into
 * TLine records indented by level. The members view turns each list row into a TLine, with code
 * items and message rows shown differently. Both views pad columns by the width from utf8::Length
 * and add ANSI styles only when colour is on, and source text passes through Clean before it
 * reaches the output.
 */
#include "explore_render.h"

#include "common/utf8.h"
#include "engine/model/code_item.h"
#include "explorer/explorer_images.h"
#include "explorer/explorer_model.h"
#include "explorer/item_names.h"

#include <algorithm>

namespace wf::cli {

namespace {

// Caps the text column of the tree. A longer text is not cut; it only pushes the later columns of
// its own line to the right.
constexpr size_t kMaxTextWidth = 60;

struct TStyle {
    bool Color;
    std::string Dim(const std::string& s) const { return Color ? "\x1b[2m" + s + "\x1b[0m" : s; }
    std::string Bold(const std::string& s) const { return Color ? "\x1b[1m" + s + "\x1b[0m" : s; }
    std::string Red(const std::string& s) const { return Color ? "\x1b[31m" + s + "\x1b[0m" : s; }
    std::string Yellow(const std::string& s) const {
        return Color ? "\x1b[33m" + s + "\x1b[0m" : s;
    }
};

// Text from the source never brings control characters to the terminal.
std::string Clean(std::string s) {
    // Bytes from 0x80 up are kept, so UTF-8 text passes through; only bytes below 0x20 and DEL
    // become '?'.
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return s;
}

size_t Width(const std::string& s) {
    return utf8::Length(s);
}

std::string Pad(const std::string& s, size_t width) {
    const size_t w = Width(s);
    // Never truncates: a string already at or over the width is returned as it is.
    return w >= width ? s : s + std::string(width - w, ' ');
}

std::string Position(const TCodeItem* item) {
    // A negative line number means no known place and gives an empty position. The line is shown
    // from 1, and the column as ItemStartPos gives it.
    if (!item || item->LineNr() < 0) return {};
    return std::to_string(item->LineNr() + 1) + ":" + std::to_string(item->ItemStartPos());
}

std::string MessageKind(int image) {
    // Only offsets 1 and 2 from kMessages are named; every other image, kMessages itself included,
    // is called "error".
    return image == images::kMessages + 1   ? "warning"
           : image == images::kMessages + 2 ? "hint"
                                            : "error";
}

struct TLine {
    std::string Text, Kind, Position;
    bool Selected = false;
    int Severity = -1; // messages: 0 error, 1 warning, 2 hint
};

// The selected line in bold, errors in red and warnings in yellow.
std::string Highlighted(const TLine& line, const std::string& text, const TStyle& style) {
    // Selection takes precedence, so a selected error line is bold rather than red.
    if (line.Selected) return style.Bold(text);
    if (line.Severity == 0) return style.Red(text);
    if (line.Severity == 1) return style.Yellow(text);
    return text;
}

std::string Layout(const std::vector<TLine>& lines, const TStyle& style) {
    size_t textWidth = 0, kindWidth = 0;
    for (const TLine& l : lines) {
        // Texts 10 and 80 wide give a column of 60; the 80-wide text keeps its full length.
        textWidth = std::max(textWidth, std::min(Width(l.Text), kMaxTextWidth));
        kindWidth = std::max(kindWidth, Width(l.Kind));
    }
    std::string out;
    for (const TLine& l : lines) {
        const std::string text = Highlighted(l, Pad(l.Text, textWidth), style);
        std::string line = (l.Selected ? "> " : "  ") + text + "  " +
                           style.Dim(l.Position.empty() ? l.Kind : Pad(l.Kind, kindWidth));
        if (!l.Position.empty()) line += "  " + l.Position;
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
    }
    return out;
}

void TreeLine(const TExplorerNode& node, size_t level, const TExplorerNode* selected,
              std::vector<TLine>& out) {
    TLine l;
    l.Selected = &node == selected;
    l.Text = std::string(level * 2, ' ') + Clean(node.Text);
    if (node.Data) {
        // Message nodes are labelled "messages" and get no position column.
        l.Kind = node.Data->Kind() == ckError ? "messages" : KindName(*node.Data);
        if (node.Data->Kind() != ckError) l.Position = Position(node.Data);
    }
    // Severity is set only when the node's image is one of the three message images, giving 0, 1
    // or 2.
    if (node.ImageIndex >= images::kMessages && node.ImageIndex <= images::kMessages + 2 &&
        node.Data && node.Data->Kind() == ckError)
        l.Severity = node.ImageIndex - images::kMessages;
    out.push_back(std::move(l));
}

int Depth(const TCodeItem* item) {
    int depth = 0;
    // Counts the enclosing owners of routine kinds, stopping at the first owner that is not one. A
    // routine inside two routines gives 2.
    for (const TCodeItem* p = item ? item->Owner() : nullptr;
         p && InKinds(kRoutineKinds, p->Kind()); p = p->Owner())
        ++depth;
    return depth;
}

} // namespace

std::string RenderTree(const TExplorerModel& model, bool color) {
    std::vector<TLine> lines;
    // Tree order with a stack of its own, which also gives each node's level.
    std::vector<const TExplorerNode*> stack;
    // Roots are pushed in reverse, and children below as well, so the first node pops first and
    // the lines come out in pre-order in the tree's own order.
    for (auto it = model.Tree().Roots().rbegin(); it != model.Tree().Roots().rend(); ++it)
        stack.push_back(it->get());
    // `levels` runs parallel to `stack`: the two are always pushed and popped together.
    std::vector<size_t> levels(stack.size(), 0);
    while (!stack.empty()) {
        const TExplorerNode* node = stack.back();
        const size_t level = levels.back();
        stack.pop_back();
        levels.pop_back();
        TreeLine(*node, level, model.Tree().Selected, lines);
        for (auto it = node->Children.rbegin(); it != node->Children.rend(); ++it) {
            stack.push_back(it->get());
            levels.push_back(level + 1);
        }
    }
    return Layout(lines, TStyle{color});
}

std::string RenderMembers(const TExplorerModel& model, bool color) {
    const TStyle style{color};
    const TExplorerNode* node = model.Tree().Selected;
    // With nothing selected, the header reads "Members of nothing".
    std::string out = "Members of " + (node ? Clean(node->Path()) : std::string("nothing")) + "\n";
    std::vector<TLine> lines;
    const auto& rows = model.List().Rows;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TExplorerRow& row = rows[i];
        TLine l;
        // The list's selection is an index, so a value that matches no row selects nothing.
        l.Selected = int(i) == model.List().Selected;
        if (row.Item) {
            // Local routines show one step further in for each routine around them.
            const int depth = row.Indented ? std::max(1, Depth(row.Item)) : 0;
            l.Text = std::string(size_t(depth) * 2, ' ') + Clean(MemberText(*row.Item));
            const TVisibility v = row.Item->Visibility();
            // The visibility is left out for default visibility and for local items.
            const bool showVisibility = v != scDefault && !IsLocalItem(*row.Item);
            l.Kind = (showVisibility ? std::string(VisibilityText(v)) + " " : std::string()) +
                     KindName(*row.Item);
            l.Position = Position(row.Item);
        } else {
            l.Text = Clean(row.Text);
            l.Kind = MessageKind(row.ImageIndex);
            // Rows without an item are messages. Their severity is the image offset from
            // kMessages; Highlighted colours only 0 and 1.
            l.Severity = row.ImageIndex - images::kMessages;
            if (row.Line > 0) l.Position = std::to_string(row.Line);
        }
        lines.push_back(std::move(l));
    }
    // The header is still returned when there are no rows.
    if (lines.empty()) return out + "  (no members)\n";
    // Position and kind first, so that the columns line up whatever the length of the text.
    size_t positionWidth = 0, kindWidth = 0;
    for (const TLine& l : lines) {
        positionWidth = std::max(positionWidth, Width(l.Position));
        kindWidth = std::max(kindWidth, Width(l.Kind));
    }
    for (const TLine& l : lines) {
        const std::string text = Highlighted(l, l.Text, style);
        // Position and kind are padded in front, so a long text only extends its own line.
        out += (l.Selected ? "> " : "  ") + style.Dim(Pad(l.Position, positionWidth)) + "  " +
               style.Dim(Pad(l.Kind, kindWidth)) + "  " + text + "\n";
    }
    return out;
}

} // namespace wf::cli
