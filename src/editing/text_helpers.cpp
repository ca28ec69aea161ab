/*
 * Text helpers for UTF-8 lines: finding the identifier under a 1-based cursor column, and
 * measuring and rewriting leading whitespace against tab stops.
 */
#include "editing/text_helpers.h"

#include "common/utf8.h"

#include <algorithm>
#include <vector>

namespace wf {

namespace {
bool IsIdentChar(char32_t c) {
    // ASCII letters are tested without regard to case by setting bit 0x20, which maps 'A'..'Z'
    // onto 'a'..'z'; other code points are tested with utf8::IsLetter.
    return c == '_' || (c >= '0' && c <= '9') ||
           (c < 128 ? ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') : utf8::IsLetter(c));
}
} // namespace

std::string IdentifierAt(std::string_view line, int column) {
    std::vector<char32_t> cps;
    std::vector<size_t> offsets;
    for (size_t i = 0; i < line.size();) {
        int len = 1;
        offsets.push_back(i);
        cps.push_back(utf8::Decode(line, i, len));
        i += static_cast<size_t>(len);
    }
    // The closing offset lets offsets[to + 1] give the byte end of the last character, even when
    // that character is at the end of the line.
    offsets.push_back(line.size());
    int n = static_cast<int>(cps.size());
    int at = column - 1; // 0-based index of the character at the column
    // at == n is allowed so that a cursor just past the last character still finds a word. For
    // "foo bar" and column 8, at is 7 == n, and cps[6] is 'r', so at becomes 6 and the scan
    // returns "bar".
    if (at < 0 || at > n) return {};
    if (at == n || !IsIdentChar(cps[at])) {
        // The cursor may stand right behind the identifier.
        if (at == 0 || !IsIdentChar(cps[at - 1])) return {};
        --at;
    }
    int from = at, to = at;
    while (from > 0 && IsIdentChar(cps[from - 1])) --from;
    while (to + 1 < n && IsIdentChar(cps[to + 1])) ++to;
    return std::string(line.substr(offsets[from], offsets[to + 1] - offsets[from]));
}

int LeadingWhiteWidth(std::string_view line, int tabWidth) {
    // Clamping to 1 keeps the tab arithmetic from dividing by zero.
    tabWidth = std::max(tabWidth, 1);
    int width = 0;
    for (char c : line) {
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
    if (white == std::string_view::npos) white = line.size();
    int width = LeadingWhiteWidth(line.substr(0, white), indent);
    std::string out;
    if (useTabs) {
        // The measured width is rewritten as whole tabs plus leftover spaces, with indent used as
        // the tab width. Width 10 with indent 4 gives two tabs and two spaces.
        out.append(static_cast<size_t>(width / indent), '\t');
        out.append(static_cast<size_t>(width % indent), ' ');
    } else {
        out.append(static_cast<size_t>(width), ' ');
    }
    out.append(line.substr(white));
    return out;
}

} // namespace wf
