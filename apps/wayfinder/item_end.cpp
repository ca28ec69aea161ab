#include "item_end.h"

#include "common/text.h"
#include "common/utf8.h"

#include <algorithm>

namespace wf::cli {

namespace {

bool IsBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

} // namespace

TItemEndFinder::TItemEndFinder(std::string_view text) {
    for (const std::string& line : SplitLines(text)) {
        std::u32string points;
        for (size_t i = 0; i < line.size();) {
            int len = 1;
            points += utf8::Decode(line, i, len);
            i += size_t(std::max(1, len));
        }
        lines_.push_back(std::move(points));
    }
}

char32_t TItemEndFinder::At(int line, int col) const {
    if (line < 0 || line >= int(lines_.size()) || col < 1) return 0;
    const std::u32string& l = lines_[size_t(line)];
    return col <= int(l.size()) ? l[size_t(col) - 1] : 0;
}

TTextPoint TItemEndFinder::LastCharacter(const TCodeItem& item) const {
    if (item.LineNr() < 0) return {item.EndLine(), item.EndPos()};
    const TTextPoint start{item.LineNr(), item.ItemStartPos()};
    TTextPoint p{item.EndLine(), item.EndPos()};
    if (p.Line < 0 || p.Line >= int(lines_.size())) return p;
    // An end past the line (an item cut off by the end of the text) is the line's end, and so
    // is column 1: a token's end is never there, a section given by whole lines is.
    const int length = int(lines_[size_t(p.Line)].size());
    p.Col = p.Col <= 1 ? length + 1 : std::min(p.Col, length + 1);
    const char32_t next = At(p.Line, p.Col);
    if (next == ';' || next == '.') return p;
    --p.Col;
    while ((p.Line > start.Line || (p.Line == start.Line && p.Col > start.Col)) &&
           (p.Col < 1 || IsBlank(At(p.Line, p.Col)))) {
        if (p.Col > 1) {
            --p.Col;
        } else {
            --p.Line;
            p.Col = int(lines_[size_t(p.Line)].size());
        }
    }
    if (p.Line == start.Line && p.Col < start.Col) p.Col = start.Col;
    return p;
}

} // namespace wf::cli
