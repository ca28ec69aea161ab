/*
 * Builds a single whole-line TextEdit. Both texts are split into lines that keep their line
 * breaks, the common leading and trailing lines are left out, and the lines of `after` between
 * them replace those of `before`.
 */
#include "lsp/text_edits.h"

#include "common/text.h"

#include <climits>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace wf::lsp {

using nlohmann::json;

namespace {

// The lines with their line breaks; the last one may have none.
std::vector<std::string_view> Segments(std::string_view text) {
    // Empty text gives no segments, and a text ending in '\n' gets no empty last segment.
    std::vector<std::string_view> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        out.push_back(text.substr(start, end - start));
        start = end;
    }
    return out;
}

json Position(int32_t line, int32_t character) {
    return {{"line", line}, {"character", character}};
}

} // namespace

json LineRangeEdit(const std::string& before, const std::string& after,
                   TPositionEncoding encoding) {
    if (before == after) return nullptr;
    const auto a = Segments(before), b = Segments(after);
    const auto [prefix, suffix] = CommonEnds(a, b);
    json end;
    const size_t endSegment = a.size() - suffix;
    // The end is the start of the first common trailing line. When the replaced run reaches a last
    // line without a break, no line follows it, so the end is that line's end. Example: "a\nb" to
    // "a\nc" gives the range (1,0)-(1,1) with newText "c".
    if (endSegment < a.size() || a.empty() || a.back().ends_with('\n')) {
        end = Position(int32_t(endSegment), 0);
    } else {
        // The replaced run reaches the last line, which has no line break.
        std::string_view last = a.back();
        end = Position(int32_t(a.size() - 1), CharacterOfColumn(last, INT32_MAX, encoding));
    }
    std::string newText;
    for (size_t i = prefix; i < b.size() - suffix; ++i) newText += b[i];
    return {{"range", {{"start", Position(int32_t(prefix), 0)}, {"end", end}}},
            {"newText", newText}};
}

} // namespace wf::lsp
