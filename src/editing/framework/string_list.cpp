/*
 * Implements the line list. Each line is held as its own allocated string. Every mutator reports
 * through Changed, which bumps the version and then either calls the change handler at once or,
 * inside an update bracket, defers the call to the closing EndUpdate. ReplaceBlocks builds a new
 * vector in one pass, moving the untouched line pointers across.
 */
#include "editing/framework/string_list.h"

#include "common/text.h"

#include <algorithm>
#include <stdexcept>

namespace wf {

void TStringList::Put(int index, std::string line) {
    *lines_.at(Index(index)) = std::move(line);
    Changed();
}

void TStringList::Add(std::string line) {
    lines_.push_back(std::make_unique<std::string>(std::move(line)));
    Changed();
}

void TStringList::Insert(int index, std::string line) {
    if (index < 0 || index > Count()) throw std::out_of_range("TStringList::Insert");
    lines_.insert(lines_.begin() + index, std::make_unique<std::string>(std::move(line)));
    Changed();
}

void TStringList::Delete(int index) {
    if (index < 0 || index >= Count()) throw std::out_of_range("TStringList::Delete");
    lines_.erase(lines_.begin() + index);
    Changed();
}

void TStringList::InsertLines(int index, const std::vector<std::string>& lines) {
    if (index < 0 || index > Count()) throw std::out_of_range("TStringList::InsertLines");
    if (lines.empty()) return;
    std::vector<std::unique_ptr<std::string>> added;
    added.reserve(lines.size());
    for (const auto& l : lines) added.push_back(std::make_unique<std::string>(l));
    lines_.insert(lines_.begin() + index, std::make_move_iterator(added.begin()),
                  std::make_move_iterator(added.end()));
    Changed();
}

void TStringList::DeleteLines(int index, int count) {
    if (count <= 0) return;
    if (index < 0 || index >= Count()) throw std::out_of_range("TStringList::DeleteLines");
    count = std::min(count, Count() - index);
    lines_.erase(lines_.begin() + index, lines_.begin() + index + count);
    Changed();
}

void TStringList::ReplaceBlocks(const std::vector<TBlock>& blocks) {
    if (blocks.empty()) return;
    std::vector<std::unique_ptr<std::string>> result;
    size_t size = lines_.size();
    for (const TBlock& b : blocks) size += b.Lines ? b.Lines->size() : 0;
    result.reserve(size);
    // Checked before anything moves, so that a bad block leaves the list as it was.
    int end = 0;
    for (const TBlock& b : blocks) {
        // Each block must start at or after the end of the previous one and no later than Count,
        // where a block appends. For example, blocks {2,3} and {4,1} throw, since 4 < 5.
        if (b.Line < end || b.Line > Count() || b.Count < 0)
            throw std::out_of_range("TStringList::ReplaceBlocks");
        end = b.Line + b.Count;
    }
    size_t next = 0;
    for (const TBlock& b : blocks) {
        const size_t at = static_cast<size_t>(b.Line);
        for (; next < at; ++next) result.push_back(std::move(lines_[next]));
        if (b.Lines)
            for (const auto& l : *b.Lines) result.push_back(std::make_unique<std::string>(l));
        // Skips the replaced lines; the min stops a block that runs past the end from skipping
        // beyond the list.
        next = std::min(lines_.size(), at + static_cast<size_t>(b.Count));
    }
    for (; next < lines_.size(); ++next) result.push_back(std::move(lines_[next]));
    lines_ = std::move(result);
    Changed();
}

void TStringList::Clear() {
    if (lines_.empty()) return;
    lines_.clear();
    Changed();
}

void TStringList::Assign(std::vector<std::string> lines) {
    lines_.clear();
    lines_.reserve(lines.size());
    for (auto& l : lines) lines_.push_back(std::make_unique<std::string>(std::move(l)));
    Changed();
}

std::vector<std::string> TStringList::Lines() const {
    std::vector<std::string> copy;
    copy.reserve(lines_.size());
    for (const auto& l : lines_) copy.push_back(*l);
    return copy;
}

std::string TStringList::Text() const {
    size_t size = 0;
    for (const auto& l : lines_) size += l->size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& l : lines_) {
        text += *l;
        text += kCrLf;
    }
    return text;
}

void TStringList::SetText(std::string_view text) {
    Assign(SplitLines(text));
}

void TStringList::EndUpdate() {
    // An unmatched EndUpdate is ignored instead of driving the count negative.
    if (updateCount_ <= 0) return;
    // Only the outermost close notifies, and only if something changed inside. The flag is cleared
    // first, so the next bracket starts clean.
    if (--updateCount_ == 0 && changedInUpdate_) {
        changedInUpdate_ = false;
        if (onChange_) onChange_();
    }
}

void TStringList::Changed() {
    ++version_;
    if (updateCount_ > 0)
        changedInUpdate_ = true;
    else if (onChange_)
        onChange_();
}

} // namespace wf
