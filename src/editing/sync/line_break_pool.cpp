/*
 * Keeps each removed line with its break, in removal order, and also lists each entry's index in a
 * queue for its text. Take first tries the entry right after the previous hit, so a run of lines
 * moved together gets its breaks back in order. Otherwise it takes the oldest unused entry with
 * the same text.
 */
#include "editing/sync/line_break_pool.h"

namespace wf {

void TLineBreakPool::Keep(std::string_view line, std::string_view lineBreak) {
    byText_[std::string(line)].push_back(entries_.size());
    entries_.push_back({std::string(line), std::string(lineBreak)});
}

std::string TLineBreakPool::Take(const std::string& line, std::string_view fallback) {
    size_t taken = entries_.size();
    const size_t next = static_cast<size_t>(lastTaken_ + 1);
    if (lastTaken_ >= 0 && next < entries_.size() && !entries_[next].Used &&
        entries_[next].Text == line) {
        taken = next;
    } else if (auto it = byText_.find(line); it != byText_.end()) {
        std::deque<size_t>& candidates = it->second;
        while (!candidates.empty() && entries_[candidates.front()].Used) candidates.pop_front();
        if (!candidates.empty()) taken = candidates.front();
    }
    // entries_.size() means nothing was found, and a miss also breaks the neighbour chain.
    if (taken == entries_.size()) {
        lastTaken_ = -1;
        return std::string(fallback);
    }
    entries_[taken].Used = true;
    lastTaken_ = static_cast<long>(taken);
    return entries_[taken].Break;
}

void TLineBreakPool::Clear() {
    entries_.clear();
    byText_.clear();
    lastTaken_ = -1;
}

} // namespace wf
