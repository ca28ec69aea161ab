#pragma once
// The tokenizer's cheap step for statements, inline for the one loop that calls it on every
// token of a routine body.
#include "engine/tokens/pascal_lexing.h"
#include "engine/tokens/pascal_tokenizer.h"

namespace wf {

inline TTokenKind TPascalTokenizer::NextStatementToken(TStatementToken& t, bool comments) {
    using namespace pascal_lexing;
    for (;;) {
        size_t n = line_.size();
        pos_ = SkipBlanks(line_, pos_);
        if (pos_ >= n) {
            if (!ReadNextLine(true)) return ttNone;
            n = line_.size();
        }
        const std::string_view line = line_;
        const size_t start = pos_;
        const char c = line[start];
        size_t end = start + 1;
        TTokenKind kind = ttSymbol;
        switch (ClassOf(c)) {
        case ccIdent: {
            const char* p = line.data();
            end = IdentPartEnd(p, end, n, lineReadable_);
            // A name that goes on with a non-ASCII letter is read by the full step.
            if (end < n && ClassOf(p[end]) == ccHigh) return ttNone;
            kind = ttIdent;
            break;
        }
        case ccDigit: {
            uint8_t format = 0;
            end = NumberEnd(line, start, format);
            kind = ReportNumbers ? ttNumber : ttIdent;
            break;
        }
        case ccHigh: return ttNone;
        default: {
            const char next = start + 1 < n ? line[start + 1] : '\0';
            switch (c) {
            case '$': {
                uint8_t format = 0;
                end = NumberEnd(line, start, format);
                kind = ReportNumbers ? ttNumber : ttIdent;
                break;
            }
            case '%':
                if (next == '0' || next == '1') {
                    uint8_t format = 0;
                    end = NumberEnd(line, start, format);
                    kind = ReportNumbers ? ttNumber : ttIdent;
                }
                break;
            case '\'':
            case '#':
                if (MayOpenMultiLineString(line, start) || !StringEnd(line, start, end))
                    return ttNone;
                kind = ttString;
                break;
            case '/':
                if (next != '/') break;
                if (!comments) return ttNone;
                NoteStatementComment(t, start);
                pos_ = n;
                return ttComment;
            case '(':
                if (next != '*') break;
                [[fallthrough]];
            case '{': {
                const bool paren = c == '(';
                const size_t bodyStart = start + (paren ? 2 : 1);
                if (bodyStart < n && line[bodyStart] == '$') return ttNone; // a directive
                if (!comments) return ttNone;
                NoteStatementComment(t, start);
                return SkipBlockComment(start, paren) ? ttComment : ttNone;
            }
            case '&': return ttNone; // an escaped name, or a symbol: the full step decides
            case '.': end = next == '.' ? start + 2 : start + 1; break;
            case ':': end = next == '=' ? start + 2 : start + 1; break;
            case '<': end = next == '=' || next == '>' ? start + 2 : start + 1; break;
            case '>': end = next == '=' ? start + 2 : start + 1; break;
            default: break;
            }
        }
        }
        t.Kind = kind;
        t.Line = lineNr_;
        t.LineText = line;
        t.Start = start;
        t.End = end;
        pos_ = end;
        return kind;
    }
}

} // namespace wf
