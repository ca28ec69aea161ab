#pragma once
// Where an item's text ends, as people read it: on its last character.
#include "engine/model/code_item.h"

#include <string>
#include <string_view>
#include <vector>

namespace wf::cli {

struct TTextPoint {
    int Line = -1; // 0-based, as in the model
    int Col = 0;   // 1-based, in code points
};

// Reads the text it is given, which must outlive it.
class TItemEndFinder {
public:
    explicit TItemEndFinder(std::string_view text);
    // The model ends an item just after its last token, and a routine or the module before the
    // ";" or "." that closes it; both read as ending on that closing character. A section holds
    // whole lines; blanks at its end are stepped back over.
    TTextPoint LastCharacter(const TCodeItem& item) const;

private:
    char32_t At(int line, int col) const; // 0 outside the text
    int Length(int line) const;           // in code points

    // Most lines are ASCII and read in place; only the others are decoded, once.
    struct TLine {
        size_t Start = 0;
        size_t Bytes = 0;
        int Decoded = -1; // index into `decoded_`, or -1 for an ASCII line
    };
    std::string_view text_;
    std::vector<TLine> lines_;
    std::vector<std::u32string> decoded_;
};

} // namespace wf::cli
