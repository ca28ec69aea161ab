#pragma once
// Token kinds and sets of them. The numbers are fixed: consumers keep sets of kinds as 16-bit
// masks, bit n for kind n.
#include <cstdint>
#include <initializer_list>

namespace wf {

enum TTokenKind : uint8_t {
    ttNone = 0,  // end of the text
    ttIdent = 1, // identifiers, keywords, numbers while number reporting is off
    ttComment = 2,
    ttDirective = 3, // {$...} and (*$...*) in Pascal, #... lines in C#
    ttString = 4,
    ttSymbol = 5,
    ttNumber = 6,
    ttInvalid = 8, // unterminated string or comment, malformed number
};

using TTokenKinds = uint16_t;

constexpr TTokenKinds KindBit(TTokenKind k) {
    return static_cast<TTokenKinds>(1u << k);
}
constexpr TTokenKinds KindSet(std::initializer_list<TTokenKind> kinds) {
    TTokenKinds s = 0;
    for (auto k : kinds) s |= KindBit(k);
    return s;
}
constexpr bool InSet(TTokenKinds set, TTokenKind k) {
    return (set >> k) & 1u;
}

// Languages that tokenizers and parsers distinguish.
enum TSourceLanguageKind : uint8_t { lanUndefined = 0, lanPascal = 1, lanCSharp = 2 };

// Number formats set with every number token.
enum : uint8_t { nfDecimal = 1, nfHexadecimal = 2, nfReal = 3 };

// Comment styles of the last comment.
enum : uint8_t { csBrace = 0, csParenStar = 1, csLine = 2 };

// Comment text modes.
enum : uint8_t { ctmDelimiterOnly = 0, ctmWhole = 1, ctmFirstLine = 2 };

} // namespace wf
