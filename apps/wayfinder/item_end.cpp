#include "item_end.h"

#include "common/utf8.h"

#include <algorithm>

namespace wf::cli {

namespace {

bool IsBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

} // namespace

TItemEndFinder::TItemEndFinder(std::string_view text) : text_(text) {
    // Lines end at CR, LF or CR LF; a last line without a break counts, an empty one does not.
    auto addLine = [&](size_t start, size_t end) {
        TLine& l = lines_.emplace_back();
        l.Start = start;
        l.Bytes = end - start;
        const std::string_view line = text.substr(start, end - start);
        if (utf8::IsAscii(line)) return;
        std::u32string points;
        for (size_t i = 0; i < line.size();) {
            int len = 1;
            points += utf8::Decode(line, i, len);
            i += size_t(std::max(1, len));
        }
        l.Decoded = int(decoded_.size());
        decoded_.push_back(std::move(points));
    };
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        addLine(start, i);
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) addLine(start, text.size());
}

int TItemEndFinder::Length(int line) const {
    const TLine& l = lines_[size_t(line)];
    return l.Decoded < 0 ? int(l.Bytes) : int(decoded_[size_t(l.Decoded)].size());
}

char32_t TItemEndFinder::At(int line, int col) const {
    if (line < 0 || line >= int(lines_.size()) || col < 1 || col > Length(line)) return 0;
    const TLine& l = lines_[size_t(line)];
    return l.Decoded < 0 ? char32_t(text_[l.Start + size_t(col) - 1])
                         : decoded_[size_t(l.Decoded)][size_t(col) - 1];
}

TTextPoint TItemEndFinder::LastCharacter(const TCodeItem& item) const {
    if (item.LineNr() < 0) return {item.EndLine(), item.EndPos()};
    const TTextPoint start{item.LineNr(), item.ItemStartPos()};
    TTextPoint p{item.EndLine(), item.EndPos()};
    if (p.Line < 0 || p.Line >= int(lines_.size())) return p;
    // An end past the line (an item cut off by the end of the text) is the line's end, and so
    // is column 1: a token's end is never there, a section given by whole lines is.
    const int length = Length(p.Line);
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
            p.Col = Length(p.Line);
        }
    }
    if (p.Line == start.Line && p.Col < start.Col) p.Col = start.Col;
    return p;
}

} // namespace wf::cli
