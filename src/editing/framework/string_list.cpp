#include "editing/framework/string_list.h"

#include "common/text.h"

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
    if (updateCount_ <= 0) return;
    if (--updateCount_ == 0 && changedInUpdate_) {
        changedInUpdate_ = false;
        if (onChange_) onChange_();
    }
}

void TStringList::Changed() {
    if (updateCount_ > 0)
        changedInUpdate_ = true;
    else if (onChange_)
        onChange_();
}

} // namespace wf
