#pragma once
// The tokenizer's cheap step for statements, inline for the one loop that passes the tokens of a
// routine body.
#include "engine/tokens/pascal_lexing.h"
#include "engine/tokens/pascal_tokenizer.h"

namespace wf {

namespace statement_step {

// What the step does with a byte that starts a token: one table look-up and one jump.
enum TStart : uint8_t {
    stSymbol, // a one-character symbol
    stIdent,
    stDigit,
    stHigh,
    stDollar,
    stPercent,
    stQuote, // ' and #
    stSlash,
    stParen,
    stBrace,
    stAmpersand,
    stDot,
    stColon,
    stLess,
    stGreater,
};

struct TStartTable {
    uint8_t start[256];
    constexpr TStartTable() : start() {
        for (int c = 0; c < 256; ++c) {
            const uint8_t cls = pascal_lexing::kChars.cls[c];
            start[c] = cls == pascal_lexing::ccIdent   ? stIdent
                       : cls == pascal_lexing::ccDigit ? stDigit
                       : cls == pascal_lexing::ccHigh  ? stHigh
                                                       : stSymbol;
        }
        start[static_cast<int>('$')] = stDollar;
        start[static_cast<int>('%')] = stPercent;
        start[static_cast<int>('\'')] = stQuote;
        start[static_cast<int>('#')] = stQuote;
        start[static_cast<int>('/')] = stSlash;
        start[static_cast<int>('(')] = stParen;
        start[static_cast<int>('{')] = stBrace;
        start[static_cast<int>('&')] = stAmpersand;
        start[static_cast<int>('.')] = stDot;
        start[static_cast<int>(':')] = stColon;
        start[static_cast<int>('<')] = stLess;
        start[static_cast<int>('>')] = stGreater;
    }
};
inline constexpr TStartTable kStarts;

inline bool OnlyBlanksBefore(const char* line, size_t start) {
    for (size_t i = 0; i < start; ++i)
        if (static_cast<unsigned char>(line[i]) > 32) return false;
    return true;
}

// Reads what starts at `start` of the line `p[0, n)` (`readable`: see IdentPartEnd): a plain
// token (its kind; `end` is set past it), the start of a comment or directive ("//", "(*" or "{":
// ttComment, nothing read), or something only the full step reads (ttNone: non-ASCII, escaped
// names, multi-line or unterminated strings).
[[gnu::always_inline]] inline TTokenKind ScanPlainToken(const char* p, size_t n, size_t readable,
                                                        size_t start, bool reportNumbers,
                                                        size_t& end) {
    using namespace pascal_lexing;
    end = start + 1;
    switch (kStarts.start[static_cast<unsigned char>(p[start])]) {
    case stIdent:
        end = IdentPartEnd(p, end, n, readable);
        // A name that goes on with a non-ASCII letter is read by the full step.
        return end < n && ClassOf(p[end]) == ccHigh ? ttNone : ttIdent;
    case stPercent:
        if (end >= n || (p[end] != '0' && p[end] != '1')) return ttSymbol;
        [[fallthrough]];
    case stDigit:
    case stDollar: {
        uint8_t format = 0;
        end = NumberEnd({p, n}, start, format);
        return reportNumbers ? ttNumber : ttIdent;
    }
    case stQuote:
        return MayOpenMultiLineString({p, n}, start) || !StringEnd({p, n}, start, end) ? ttNone
                                                                                       : ttString;
    case stSlash: return end < n && p[end] == '/' ? ttComment : ttSymbol;
    case stParen: return end < n && p[end] == '*' ? ttComment : ttSymbol;
    case stBrace: return ttComment;
    case stDot: end += end < n && p[end] == '.'; return ttSymbol;
    case stColon: end += end < n && p[end] == '='; return ttSymbol;
    case stLess: end += end < n && (p[end] == '=' || p[end] == '>'); return ttSymbol;
    case stGreater: end += end < n && p[end] == '='; return ttSymbol;
    case stSymbol: return ttSymbol;
    case stHigh:
    case stAmpersand: return ttNone;
    default: __builtin_unreachable();
    }
}

} // namespace statement_step

template <class TSink>
inline TTokenKind TPascalTokenizer::PassStatements(TSink& sink, bool comments,
                                                   TStatementToken& last) {
    using namespace pascal_lexing;
    using namespace statement_step;
    const char* p = line_.data();
    size_t n = line_.size();
    size_t readable = lineReadable_;
    size_t pos = pos_;
    // The last token passed: its range, and whether it lies on the current line (its line is
    // recorded only when the line is left, not per token).
    const char* lastStart = nullptr;
    const char* lastEnd = nullptr;
    TTokenKind lastKind = ttNone;
    bool lastOnLine = false;
    auto leaveLine = [&] {
        if (lastOnLine) {
            last.Line = lineNr_;
            last.LineText = line_;
            lastOnLine = false;
        }
    };
    auto reload = [&] {
        p = line_.data();
        n = line_.size();
        readable = lineReadable_;
        pos = pos_;
    };
    TTokenKind result = ttNone;
    for (;;) {
        while (pos < n && static_cast<unsigned char>(p[pos]) <= 32) ++pos;
        if (pos >= n) {
            leaveLine();
            if (!textString_) {
                pos_ = pos;
                sink.Flush(); // reading lines calls OnBlankLine
                const bool more = ReadNextLine(true);
                sink.Reload();
                reload();
                if (!more) break;
                continue;
            }
            // ReadNextLine without a call per line (nothing is marked here).
            for (;;) {
                if (textString_->Eof()) break;
                LoadLine();
                markFrom_ = 0;
                reload();
                pos = SkipBlanks({p, n}, 0);
                if (pos < n) break;
                if (OnBlankLine) {
                    sink.Flush();
                    OnBlankLine(*this);
                    sink.Reload();
                }
            }
            if (pos < n) continue;
            pos = n;
            break;
        }
        const size_t start = pos;
        const char c = p[start];
        size_t end;
        const TTokenKind kind = ScanPlainToken(p, n, readable, start, ReportNumbers, end);
        if (kind == ttNone) goto unread;
        if (kind == ttComment) {
            if (!comments) goto unread;
            if (c == '/') {
                sink.Comment(OnlyBlanksBefore(p, start), lineNr_);
                pos = n;
                continue;
            }
            const bool paren = c == '(';
            const size_t bodyStart = start + (paren ? 2 : 1);
            if (bodyStart < n && p[bodyStart] == '$') goto unread; // a directive
            const bool firstOnLine = OnlyBlanksBefore(p, start);
            const int line = lineNr_;
            leaveLine(); // the comment may end on a later line
            if (!SkipBlockComment(start, paren)) {
                reload();
                goto unread;
            }
            reload();
            sink.Comment(firstOnLine, line);
            continue;
        }
        if (kind == ttIdent) {
            if (sink.Ident(std::string_view(p + start, end - start))) {
                token_ = line_.substr(start, end - start);
                tokenKind_ = ttIdent;
                tokenStart_ = start;
                tokenStartLine_ = lineNr_;
                pos = end;
                result = ttIdent;
                break;
            }
        } else if (kind == ttSymbol) {
            sink.Symbol(c, end == start + 1, lineNr_);
        }
        lastStart = p + start;
        lastEnd = p + end;
        lastKind = kind;
        lastOnLine = true;
        pos = end;
        continue;
    unread:
        pos = start;
        break;
    }
    pos_ = pos;
    leaveLine();
    last.Kind = lastKind;
    if (lastKind != ttNone) {
        last.Start = static_cast<size_t>(lastStart - last.LineText.data());
        last.End = static_cast<size_t>(lastEnd - last.LineText.data());
    }
    return result;
}

inline TTokenKind TPascalTokenizer::NextPlainToken(TStatementToken& t) {
    pos_ = SkipBlanks(line_, pos_);
    if (pos_ >= line_.size() && !ReadNextLine(true)) return ttNone;
    const size_t start = pos_;
    size_t end;
    const TTokenKind kind = statement_step::ScanPlainToken(
        line_.data(), line_.size(), lineReadable_, start, ReportNumbers, end);
    if (kind == ttNone || kind == ttComment) return ttNone;
    t.Kind = kind;
    t.Line = lineNr_;
    t.LineText = line_;
    t.Start = start;
    t.End = end;
    pos_ = end;
    return kind;
}

} // namespace wf
