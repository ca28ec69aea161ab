/*
 * Works on single lines of source text: finding the identifier around a cursor column, measuring
 * and rewriting leading indentation, and splitting a long line at blanks. IdentifierAt decodes the
 * line into code points and keeps their byte offsets, so columns count characters rather than
 * bytes. NormalizeLeadingWhite measures the indent with LeadingWhiteWidth before it rebuilds it.
 * WrapCodeLine measures widths in characters with utf8::Length. The functions share no state.
 */
#include "editing/framework/text_helpers.h"

#include "common/utf8.h"

#include <algorithm>
#include <vector>

namespace wf {

namespace {
// ASCII letters are tested by folding case with bit 0x20, so 'A' (0x41) becomes 'a' (0x61); code
// points of 128 and above are left to utf8::IsLetter.
bool IsIdentChar(char32_t c) {
    return c == '_' || (c >= '0' && c <= '9') ||
           (c < 128 ? ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') : utf8::IsLetter(c));
}
} // namespace

std::string IdentifierAt(std::string_view line, int column) {
    std::vector<char32_t> cps;
    std::vector<size_t> offsets;
    // Decode reports each character's byte length in len, and offsets records where each character
    // starts, so a character index can be mapped back to a byte position.
    for (size_t i = 0; i < line.size();) {
        int len = 1;
        offsets.push_back(i);
        cps.push_back(utf8::Decode(line, i, len));
        i += static_cast<size_t>(len);
    }
    // The extra end offset lets offsets[to + 1] mark the end of the last character.
    offsets.push_back(line.size());
    int n = static_cast<int>(cps.size());
    int at = column - 1; // 0-based index of the character at the column
    // at == n is accepted because it is a cursor standing just past the last character, which the
    // step back below handles.
    if (at < 0 || at > n) return {};
    if (at == n || !IsIdentChar(cps[at])) {
        // The cursor may stand right behind the identifier.
        if (at == 0 || !IsIdentChar(cps[at - 1])) return {};
        --at;
    }
    int from = at, to = at;
    while (from > 0 && IsIdentChar(cps[from - 1])) --from;
    while (to + 1 < n && IsIdentChar(cps[to + 1])) ++to;
    // For "a := foo;" at column 9 (the ';', at 8), the step back gives at 7, from runs down to 5
    // and to stays 7, so the result is bytes 5..7, "foo".
    return std::string(line.substr(offsets[from], offsets[to + 1] - offsets[from]));
}

int LeadingWhiteWidth(std::string_view line, int tabWidth) {
    // Clamping the tab width to at least 1 keeps the division below from dividing by zero.
    tabWidth = std::max(tabWidth, 1);
    int width = 0;
    for (char c : line) {
        // A tab jumps to the next multiple of tabWidth. With tabWidth 4, width 3 becomes 4 and
        // width 4 becomes 8.
        if (c == ' ')
            ++width;
        else if (c == '\t')
            width = (width / tabWidth + 1) * tabWidth;
        else
            break;
    }
    return width;
}

std::string NormalizeLeadingWhite(std::string_view line, int indent, bool useTabs) {
    indent = std::max(indent, 1);
    size_t white = line.find_first_not_of(" \t");
    // On an all-white line the whole line counts as indentation, and the text kept after it is
    // empty.
    if (white == std::string_view::npos) white = line.size();
    int width = LeadingWhiteWidth(line.substr(0, white), indent);
    std::string out;
    if (useTabs) {
        // For example, a width of 10 with indent 4 becomes two tabs and two spaces.
        out.append(static_cast<size_t>(width / indent), '\t');
        out.append(static_cast<size_t>(width % indent), ' ');
    } else {
        out.append(static_cast<size_t>(width), ' ');
    }
    out.append(line.substr(white));
    return out;
}

} // namespace wf

namespace wf {

std::vector<std::string> WrapCodeLine(std::string_view line, int margin, int continuationIndent) {
    // Byte offsets of the blanks where a break may go: outside '...' literals.
    std::vector<size_t> breaks;
    bool quoted = false;
    // A quote toggles the quoted state. A doubled quote inside a literal toggles it twice and
    // leaves it unchanged.
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\'')
            quoted = !quoted;
        else if (line[i] == ' ' && !quoted)
            breaks.push_back(i);
    }
    std::vector<std::string> out;
    const std::string indent(static_cast<size_t>(std::max(0, continuationIndent)), ' ');
    size_t start = 0;
    std::string prefix;
    while (true) {
        std::string_view rest = line.substr(start);
        const size_t prefixWidth = prefix.size();
        // The loop stops once the current prefix plus the remaining text is strictly narrower than
        // the margin.
        if (prefixWidth + utf8::Length(rest) < static_cast<size_t>(margin)) break;
        // The last blank that keeps the piece under the margin; else the first one after it.
        size_t chosen = std::string_view::npos;
        for (size_t b : breaks) {
            // Blanks at or before the current start were already used or skipped.
            if (b <= start) continue;
            if (prefixWidth + utf8::Length(line.substr(start, b - start)) < size_t(margin))
                chosen = b;
            else {
                // When even the first candidate blank is too far, it is taken anyway, so an
                // overlong word becomes one piece instead of being split.
                if (chosen == std::string_view::npos) chosen = b;
                break;
            }
        }
        // When there is no blank left after start, the remainder is written as it is.
        if (chosen == std::string_view::npos) break;
        std::string piece = prefix + std::string(line.substr(start, chosen - start));
        while (!piece.empty() && piece.back() == ' ') piece.pop_back();
        out.push_back(std::move(piece));
        start = chosen;
        while (start < line.size() && line[start] == ' ') ++start;
        prefix = indent;
        // A line that ends in blanks ends here, without an empty last piece.
        if (start >= line.size()) return out;
    }
    // With margin 10, indent 2 and "aaaa bbbb cccc", the break at 9 is the last one under the
    // margin, so the result is "aaaa bbbb" and "  cccc" (2 + 4 < 10).
    out.push_back(prefix + std::string(line.substr(start)));
    return out;
}

} // namespace wf
