/*
 * Strips ⟦name⟧ markers from a text in one pass and records where each stood. A marker's place is
 * the line and column of the next character kept. At looks a name up afterwards.
 */
#include "support/marked_text.h"

#include <cctype>
#include <stdexcept>

namespace wf::test {

namespace {

// Each bracket is three bytes in UTF-8, so markers are found as byte substrings rather than single
// chars.
constexpr std::string_view kOpen = "\u27E6";  // ⟦
constexpr std::string_view kClose = "\u27E7"; // ⟧

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool IsContinuationByte(char c) {
    // True for the 10xxxxxx bytes that continue a UTF-8 sequence; leaving them out of the count
    // gives one column per code point.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

TTextPlace TMarkedText::At(std::string_view name) const {
    auto it = Places.find(name);
    if (it == Places.end()) throw std::out_of_range("no marker " + std::string(name));
    return it->second;
}

TMarkedText ParseMarkedText(std::string_view marked) {
    TMarkedText result;
    result.Text.reserve(marked.size());
    int line = 0, col = 1;
    size_t i = 0;
    while (i < marked.size()) {
        if (marked.substr(i, kOpen.size()) == kOpen) {
            const size_t nameStart = i + kOpen.size();
            const size_t close = marked.find(kClose, nameStart);
            if (close == std::string_view::npos)
                throw std::invalid_argument("marker not closed at line " + std::to_string(line));
            const std::string name(marked.substr(nameStart, close - nameStart));
            if (name.empty())
                throw std::invalid_argument("marker without a name at line " +
                                            std::to_string(line));
            for (char c : name)
                if (!IsNameChar(c)) throw std::invalid_argument("bad marker name " + name);
            // emplace leaves the map unchanged and reports false when the name is already there,
            // which is how a repeated marker is caught.
            if (!result.Places.emplace(name, TTextPlace{line, col}).second)
                throw std::invalid_argument("marker " + name + " given twice");
            i = close + kClose.size();
            continue;
        }
        const char c = marked[i++];
        result.Text += c;
        if (c == '\n') {
            ++line;
            col = 1;
        } else if (!IsContinuationByte(c)) {
            ++col;
        }
    }
    return result;
}

} // namespace wf::test
