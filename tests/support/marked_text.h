#pragma once
// Unit text with named places marked in it, so that a test says "at ⟦impl⟧" instead of counting
// lines. A marker is `⟦name⟧` (the brackets U+27E6 and U+27E7, a name of letters, digits and
// `_`): no Pascal token is written with those brackets, so a marker can stand anywhere, inside
// comments and strings too. The marker is taken out of the text; its place is where the text
// that followed it now starts.
#include <map>
#include <string>
#include <string_view>

namespace wf::test {

// A place as the model counts it: lines from 0, columns from 1 in code points.
struct TTextPlace {
    int Line = -1;
    int Col = 0;
    bool operator==(const TTextPlace&) const = default;
};

struct TMarkedText {
    std::string Text; // without the markers
    std::map<std::string, TTextPlace, std::less<>> Places;

    // The place of a marker; throws std::out_of_range, naming it, when the text has none.
    TTextPlace At(std::string_view name) const;
};

// Throws std::invalid_argument for a marker that is not closed, has a bad name, or repeats one.
TMarkedText ParseMarkedText(std::string_view marked);

} // namespace wf::test
