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

class TItemEndFinder {
public:
    explicit TItemEndFinder(std::string_view text);
    // The model ends an item just after its last token, and a routine or the module before the
    // ";" or "." that closes it; both read as ending on that closing character. A section holds
    // whole lines; blanks at its end are stepped back over.
    TTextPoint LastCharacter(const TCodeItem& item) const;

private:
    char32_t At(int line, int col) const; // 0 outside the text
    std::vector<std::u32string> lines_;
};

} // namespace wf::cli
