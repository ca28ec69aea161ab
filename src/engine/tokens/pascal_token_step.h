#pragma once
// The tokenizer's full step without its virtual call, inline for the parser's token reader, which
// calls it on every token outside statement bodies.
#include "common/exceptions.h"
#include "engine/tokens/pascal_lexing.h"
#include "engine/tokens/pascal_tokenizer.h"

namespace wf {

namespace pascal_lexing {

// Symbols of one character that start no longer token: read without the full scan.
struct LoneSymbolTable {
    bool lone[256];
    constexpr LoneSymbolTable() : lone() {
        for (const char c : {';', ',', ')', '=', '[', ']', '+', '-', '*', '^', '@'})
            lone[static_cast<unsigned char>(c)] = true;
    }
};
inline constexpr LoneSymbolTable kLoneSymbols;

} // namespace pascal_lexing

inline TTokenKind TPascalTokenizer::NextPascalToken() {
    using namespace pascal_lexing;
    for (;;) {
        pos_ = SkipBlanks(line_, pos_);
        if (pos_ >= line_.size() && !ReadNextLine(true)) {
            token_ = {};
            tokenKind_ = ttNone;
            if (RaiseAtEnd) throw ENoMoreTokens("Tokenizer: No more tokens");
            return ttNone;
        }
        const size_t start = pos_;
        tokenStart_ = start;
        tokenStartLine_ = lineNr_;
        // Where the token starts in the marked text (see NextToken).
        if (marking_) markTokenLen_ = markBuf_.size() + (start > markFrom_ ? start - markFrom_ : 0);
        const char* p = line_.data();
        const size_t n = line_.size();
        const char c = p[start];
        TTokenKind kind;
        if (ClassOf(c) == ccIdent) {
            const size_t end = IdentPartEnd(p, start + 1, n, lineReadable_);
            if (end < n && ClassOf(p[end]) == ccHigh) {
                ScanIdent(start, start);
                kind = tokenKind_;
            } else {
                token_ = std::string_view(p + start, end - start);
                tokenKind_ = kind = ttIdent;
                pos_ = end;
            }
        } else if (kLoneSymbols.lone[static_cast<unsigned char>(c)]) {
            token_ = std::string_view(p + start, 1);
            tokenKind_ = kind = ttSymbol;
            pos_ = start + 1;
        } else {
            TPascalTokenizer::ScanToken();
            kind = tokenKind_;
        }
        if (InSet(skipSet_, kind)) continue;
        if (kind == ttInvalid && !AcceptInvalid) throw ETokenError("Invalid token");
        return kind;
    }
}

} // namespace wf
