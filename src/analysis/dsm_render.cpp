/*
 * Turns a structure graph into two views of its dependency structure matrix: a plain-text table
 * for a terminal and a standalone HTML page. Both read every cell through a TDSMGrid built over
 * the graph, so marks, cycle flags and hints come from one place, and they differ only in how they
 * draw them. Rows and columns follow the graph's node order. Titles, names and hints pass through
 * Html before they enter the page.
 */
#include "analysis/dsm_render.h"

#include "common/format.h"

#include <algorithm>

namespace wf {

namespace {

// Escapes the five characters that are special in element text and in double-quoted attributes, so
// names and hints cannot open tags or end the title="..." values they are placed in. A CR becomes
// a newline character reference, which browsers show as a line break inside a tooltip.
std::string Html(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        case '\r': out += "&#10;"; break; // the hints break lines with CR
        default: out += c;
        }
    }
    return out;
}

// Six upper-case hex digits, zero-padded: 0xFFD700 gives "#FFD700" and 0x0000FF gives "#0000FF".
std::string Color(uint32_t rgb) {
    return Format("#%06X", rgb);
}

} // namespace

std::string RenderDsmText(const TStructureGraph& graph) {
    const int n = static_cast<int>(graph.NodeCount());
    if (n == 0) return "(no units)\n";
    TDSMGrid grid(graph);
    // The name column is as wide as the longest node name, but never narrower than four
    // characters. numWidth is the digit count of the highest row number, for example 3 for 120
    // units.
    size_t nameWidth = 4;
    for (int i = 1; i <= n; ++i) nameWidth = std::max(nameWidth, grid.NodeName(i).size());
    const int numWidth = static_cast<int>(std::to_string(n).size());

    std::string out;
    // Column numbers, written vertically so that each column stays one character wide.
    for (int digit = numWidth - 1; digit >= 0; --digit) {
        // The indent equals the width of a row prefix ("%*d %-*s |": the number, a space, the
        // padded name and " |"), so each digit sits above its cell.
        out += std::string(static_cast<size_t>(numWidth) + 1 + nameWidth + 2, ' ');
        for (int col = 1; col <= n; ++col) {
            std::string num = std::to_string(col);
            // Digits are right-aligned. With n = 12 the first header line (digit = 1) prints a
            // blank over columns 1 to 9 and "1" over columns 10 to 12; the second line prints
            // their last digits.
            int pos = static_cast<int>(num.size()) - 1 - digit;
            out += pos >= 0 ? num[static_cast<size_t>(pos)] : ' ';
            out += ' ';
        }
        out += '\n';
    }
    for (int row = 1; row <= n; ++row) {
        std::string name = grid.NodeName(row);
        out += Format("%*d %-*s |", numWidth, row, static_cast<int>(nameWidth), name);
        for (int col = 1; col <= n; ++col) {
            TDSMCell cell = grid.Cell(col, row);
            // The symbols take precedence in this order. A plain mark shows its own Text. A
            // cycle-closing mark replaces it with "#" or "!". A unit using itself shows "o", even
            // when it is also flagged as closing a cycle.
            char c = cell.Diagonal ? '\\' : '.';
            if (cell.Mark != TDSMCell::cmNone) {
                c = cell.Text[0];
                if (cell.CycleCausing) c = cell.Mark == TDSMCell::cmInterface ? '#' : '!';
                if (cell.Disabled) c = 'o';
            }
            out += c;
            out += ' ';
        }
        out += '\n';
    }
    out += "Column uses row: + interface, - implementation; closing a cycle: # interface, "
           "! implementation; o uses itself\n";
    return out;
}

std::string RenderDsmHtml(const TStructureGraph& graph, const std::string& title) {
    const int n = static_cast<int>(graph.NodeCount());
    TDSMGrid grid(graph);
    std::string out;
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    out += "<title>" + Html(title) + "</title>\n<style>\n";
    out += Format("body { font-family: %s, sans-serif; font-size: 12px; margin: 16px; }\n",
                  TDSMGrid::kFontName);
    // Separate borders: collapsed ones would scroll away from the sticky headers.
    out += "table.dsm { border-collapse: separate; border-spacing: 0; }\n";
    out += Format(".dsm td { width: %dpx; min-width: %dpx; height: %dpx; text-align: center; "
                  "border: 1px solid #C0C0C0; padding: 0; font-weight: bold; }\n",
                  TDSMGrid::kColumnWidth, TDSMGrid::kColumnWidth, TDSMGrid::kRowHeight);
    out += ".dsm th { font-weight: normal; border: 1px solid #C0C0C0; background: #F0F0F0; "
           "padding: 2px 4px; }\n";
    out += ".dsm th.col { vertical-align: bottom; white-space: nowrap; }\n";
    out += ".dsm th.col div { writing-mode: vertical-rl; transform: rotate(180deg); }\n";
    out += ".dsm th.row { text-align: left; white-space: nowrap; }\n";
    // A matrix of a hundred units is wider and taller than a window: the names stay in view.
    out += ".dsm th.col { position: sticky; top: 0; z-index: 1; }\n";
    out += ".dsm th.row { position: sticky; left: 0; z-index: 1; }\n";
    out += ".dsm th.corner { position: sticky; top: 0; left: 0; z-index: 2; }\n";
    out += ".dsm td.cycle { color: #C00000; outline: 2px solid #C00000; outline-offset: -2px; }\n";
    out += ".dsm td.cycle.intf { background: #FFB0B0 !important; }\n";
    out += ".dsm td.self { color: #808080; }\n";
    out += ".legend span { display: inline-block; min-width: 16px; text-align: center; "
           "font-weight: bold; margin-right: 4px; }\n";
    out += "</style>\n</head>\n<body>\n";
    out += "<h1>" + Html(title) + "</h1>\n";
    // An empty graph still yields a complete page, with the styles and the heading but no table.
    if (n == 0) {
        out += "<p>No units in cycles.</p>\n</body>\n</html>\n";
        return out;
    }
    out += "<table class=\"dsm\">\n<tr><th class=\"corner\"></th>";
    for (int col = 1; col <= n; ++col)
        out += Format("<th class=\"col\" title=\"%s\"><div>%d %s</div></th>",
                      Html(grid.ColumnHint(col)), col, Html(grid.NodeName(col)));
    out += "</tr>\n";
    for (int row = 1; row <= n; ++row) {
        out += Format("<tr><th class=\"row\" title=\"%s\">%d %s</th>", Html(grid.RowHint(row)), row,
                      Html(grid.NodeName(row)));
        for (int col = 1; col <= n; ++col) {
            TDSMCell cell = grid.Cell(col, row);
            std::string cls;
            // The cell's own hint is extended, not replaced. Html turns the "\r" separator into a
            // line break in the tooltip.
            std::string hint = cell.Hint;
            if (cell.CycleCausing) {
                const bool intf = cell.Mark == TDSMCell::cmInterface;
                cls = intf ? " class=\"cycle intf\"" : " class=\"cycle impl\"";
                hint +=
                    Format("\r closes a cycle in the %s", intf ? "interface" : "implementation");
            }
            // Self-use overrides any cycle class, so such cells are drawn grey without the red
            // outline.
            if (cell.Disabled) cls = " class=\"self\"";
            // The background is set inline on each cell. The cycle classes add the outline and,
            // for interface cycles, a red background that wins through !important.
            out += Format("<td%s style=\"background:%s\"", cls, Color(cell.Background));
            // Cells without a hint get no title attribute, so they show no tooltip.
            if (!hint.empty()) out += Format(" title=\"%s\"", Html(hint));
            out += ">" + Html(cell.Text) + "</td>";
        }
        out += "</tr>\n";
    }
    out += "</table>\n";
    out +=
        Format("<p class=\"legend\">A column uses a row: <span style=\"background:%s\">+</span>"
               "in the interface uses clause, <span style=\"background:%s\">-</span>in the "
               "implementation uses clause. Outlined red marks close a cycle: on red, a "
               "use in the interface (+), on gold, one in the implementation (-). Grey marks are "
               "units using themselves. Rows and columns are ordered by level: users before "
               "the units they use.</p>\n",
               Color(TDSMGrid::kMarkedColor), Color(TDSMGrid::kMarkedColor));
    out += "</body>\n</html>\n";
    return out;
}

} // namespace wf
