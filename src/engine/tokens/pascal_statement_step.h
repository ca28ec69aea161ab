#pragma once
// The tokenizer's cheap step for statements, inline for the one loop that calls it on every
// token of a routine body.
#include "engine/tokens/pascal_lexing.h"
#include "engine/tokens/pascal_tokenizer.h"

namespace wf {

inline bool TPascalTokenizer::NextStatementToken(TStatementToken& t, bool comments) {
    using namespace pascal_lexing;
    for (;;) {
        size_t n = line_.size();
        pos_ = SkipBlanks(line_, pos_);
        if (pos_ >= n) {
            if (!ReadNextLine(true)) return false;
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
            while (end < n && kChars.identPart[static_cast<unsigned char>(p[end])]) ++end;
            // A name that goes on with a non-ASCII letter is read by the full step.
            if (end < n && ClassOf(p[end]) == ccHigh) return false;
            kind = ttIdent;
            break;
        }
        case ccDigit: {
            uint8_t format = 0;
            end = NumberEnd(line, start, format);
            kind = ReportNumbers ? ttNumber : ttIdent;
            break;
        }
        case ccHigh: return false;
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
                    return false;
                kind = ttString;
                break;
            case '/':
                if (next != '/') break;
                if (!comments) return false;
                NoteStatementComment(t, start);
                pos_ = n;
                return true;
            case '(':
                if (next != '*') break;
                [[fallthrough]];
            case '{': {
                const bool paren = c == '(';
                const size_t bodyStart = start + (paren ? 2 : 1);
                if (bodyStart < n && line[bodyStart] == '$') return false; // a directive
                if (!comments) return false;
                NoteStatementComment(t, start);
                return SkipBlockComment(start, paren);
            }
            case '&': return false; // an escaped name, or a symbol: the full step decides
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
        return true;
    }
}

} // namespace wf
