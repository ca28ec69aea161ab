#pragma once
// The line breaks of lines that an edit removed, in a text whose lines end in different ways
// (CR LF, LF, a lone CR). A line that an edit puts back, as sorting and moving do, takes its own
// break along instead of the text's usual one.
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wf {

class TLineBreakPool {
public:
    // Lines kept one after the other are taken as neighbours.
    void Keep(std::string_view line, std::string_view lineBreak);
    // The break of a removed line with this text, or `fallback` when there is none. Lines that
    // move together find each other: a line that follows the last one taken takes the break of
    // the removed line that followed it, when the texts agree (the `begin` of this routine, not
    // of the first one); otherwise the first removed line with the text.
    std::string Take(const std::string& line, std::string_view fallback);
    bool Empty() const { return entries_.empty(); }
    void Clear();

private:
    struct TEntry {
        std::string Text, Break;
        bool Used = false;
    };
    std::vector<TEntry> entries_;
    std::unordered_map<std::string, std::deque<size_t>> byText_;
    long lastTaken_ = -1;
};

} // namespace wf
