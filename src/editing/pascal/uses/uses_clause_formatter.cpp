/*
 * Turns an ordered unit list into the lines of a uses clause, each line starting with the block
 * indent. It either puts one unit per line or packs units onto lines that break before a unit
 * would reach the margin. The separator is attached to each unit, so the last unit carries the
 * clause's closing semicolon.
 */
#include "editing/pascal/uses/uses_clause_formatter.h"

#include "common/text.h"
#include "common/utf8.h"
#include "editing/pascal/sorting/sorting_options.h"

namespace wf {

TUsesClauseFormatter::TUsesClauseFormatter(int blockIndention, bool singleLine)
    : indent_(size_t(blockIndention > 0 ? blockIndention : 0), ' '), singleLine_(singleLine) {}

std::vector<std::string> TUsesClauseFormatter::Format(const std::vector<std::string>& units,
                                                      int margin) const {
    std::vector<std::string> out;
    // For the units {A, B}, word(0) is "A," and word(1) is "B;".
    auto word = [&](size_t i) { return units[i] + (i + 1 == units.size() ? ";" : ","); };
    if (singleLine_) {
        for (size_t i = 0; i < units.size(); ++i) out.push_back(indent_ + word(i));
        return out;
    }
    // A line that holds only the indent is never written.
    auto emit = [&](const std::string& line) {
        std::string text(TrimRightView(line));
        if (!Trim(text).empty()) out.push_back(std::move(text));
    };
    // Widths count characters, as the editor shows them, not the bytes of their encoding.
    std::string line = indent_;
    size_t width = utf8::Length(line);
    for (size_t i = 0; i < units.size(); ++i) {
        std::string w = word(i);
        size_t wordWidth = utf8::Length(w);
        // Each unit counts its trailing space in the width. With indent 2 and margin 10, "Aa,"
        // makes the width 6 and "Bb," makes it 10. Then "Cc;" gives 10+3 >= 10, so "  Aa, Bb," is
        // written and "Cc;" starts a new line.
        if (int(width + wordWidth) >= margin) {
            // For the first unit the line holds only the indent, so a unit wider than the margin
            // triggers an emit that writes nothing.
            emit(line);
            line = indent_;
            width = utf8::Length(line);
        }
        line += w + " ";
        width += wordWidth + 1;
    }
    emit(line);
    return out;
}

int UsesWrapMargin(const TPascalSortingOptions& options, int wrapMargin) {
    return options.CustomUsesWrapWidth() ? options.UsesWrapWidth() : wrapMargin;
}

} // namespace wf
