/*
 * Gives the base writer its generic block replacement and undo, and implements the in-memory
 * writer over a borrowed TStringList. An update counter brackets the edits, the change handler
 * fires when the outermost bracket opens and when it closes, and each line operation forwards to
 * the list.
 */
#include "editing/sync/edit_synchronizer.h"

#include "common/exceptions.h"
#include "common/utf8.h"
#include "editing/framework/string_list.h"

namespace wf {

void TEditSynchronizer::UndoLastEdit() {
    Abort();
}

void TEditSynchronizer::ReplaceBlocks(const std::vector<TLineBlock>& blocks) {
    // Bottom up, so that the lines of the blocks above stay where they were.
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        if (it->Count > 0) DeleteLines(it->Line, it->Count);
        if (!it->Lines.empty()) InsertLines(it->Line, it->Lines);
    }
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
    // The handler runs before the list's own update opens and, in EndUpdate, after it closes, so
    // it sees the list outside its update.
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
    if (count <= 0) return;
    if (line >= 0 && line + count <= strings_.Count()) {
        strings_.DeleteLines(line, count);
        return;
    }
    // Past the end: delete what there is, then fail as a single deletion does.
    for (int i = 0; i < count; ++i) strings_.Delete(line);
}

void TStringsSynchronizer::InsertLines(int line, const std::vector<std::string>& lines) {
    strings_.InsertLines(line, lines);
}

void TStringsSynchronizer::ReplaceBlocks(const std::vector<TLineBlock>& blocks) {
    std::vector<TStringList::TBlock> list;
    list.reserve(blocks.size());
    // Each block points at its Lines inside `blocks`, which stays alive for the whole call.
    for (const TLineBlock& b : blocks) list.push_back({b.Line, b.Count, &b.Lines});
    strings_.ReplaceBlocks(list);
}

void TStringsSynchronizer::InsertText(int line, int column, const std::string& text) {
    if (line >= strings_.Count()) {
        strings_.Add(text);
        return;
    }
    if (line < 0) return;
    std::string s = strings_[line];
    // For "abc", column 2 inserts before "b", column 4 (one past the last character) appends, and
    // column 0 prefixes.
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
