#include "editing/sync/edit_synchronizer.h"

#include "common/exceptions.h"
#include "common/utf8.h"
#include "editing/framework/string_list.h"

namespace wf {

void TEditSynchronizer::UndoLastEdit() {
    Abort();
}

TStringsSynchronizer::~TStringsSynchronizer() {
    try {
        ResetUpdate();
    } catch (...) {
        // A change handler that fails must not escape a destructor.
    }
}

void TStringsSynchronizer::Changed() {
    if (onChange_) onChange_(*this);
}

TStringList& TStringsSynchronizer::BeginUpdate(bool, bool) {
    if (++updateCount_ == 1) {
        Changed();
        strings_.BeginUpdate();
    }
    return strings_;
}

void TStringsSynchronizer::EndUpdate() {
    if (updateCount_ <= 0) return;
    if (--updateCount_ == 0) {
        strings_.EndUpdate();
        Changed();
    }
}

void TStringsSynchronizer::ResetUpdate() {
    if (updateCount_ <= 0) return;
    updateCount_ = 0;
    strings_.EndUpdate();
    Changed();
}

void TStringsSynchronizer::DeleteLines(int line, int count) {
    for (int i = 0; i < count; ++i) strings_.Delete(line);
}

void TStringsSynchronizer::InsertLines(int line, const std::vector<std::string>& lines) {
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) strings_.Insert(line, *it);
}

void TStringsSynchronizer::InsertText(int line, int column, const std::string& text) {
    if (line >= strings_.Count()) {
        strings_.Add(text);
        return;
    }
    if (line < 0) return;
    std::string s = strings_[line];
    if (column >= 1 && utf8::Length(s) >= static_cast<size_t>(column))
        s.insert(utf8::OffsetOfIndex(s, static_cast<size_t>(column - 1)), text);
    else if (column < 1)
        s.insert(0, text);
    else
        s += text;
    strings_.Put(line, std::move(s));
}

void TStringsSynchronizer::SetText(const std::string& text) {
    strings_.SetText(text);
}

} // namespace wf
