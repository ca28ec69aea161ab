#pragma once
// The tokenizer's full step without its virtual call, inline for the parser's token reader, which
// calls it on every token outside statement bodies.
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
    return NextTokenWith([this] {
        const size_t start = pos_;
        const char* p = line_.data();
        const size_t n = line_.size();
        const char c = p[start];
        if (ClassOf(c) == ccIdent) {
            const size_t end = IdentPartEnd(p, start + 1, n, lineReadable_);
            if (end < n && ClassOf(p[end]) == ccHigh) {
                ScanIdent(start, start);
                return;
            }
            token_ = std::string_view(p + start, end - start);
            tokenKind_ = ttIdent;
            pos_ = end;
        } else if (kLoneSymbols.lone[static_cast<unsigned char>(c)]) {
            token_ = std::string_view(p + start, 1);
            tokenKind_ = ttSymbol;
            pos_ = start + 1;
        } else {
            TPascalTokenizer::ScanToken();
        }
    });
}

} // namespace wf
