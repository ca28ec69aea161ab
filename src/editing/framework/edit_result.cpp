/*
 * Keeps a command's recorded cursor, selection and member lines pointing at the same text while
 * lines are inserted, deleted or remapped in bulk, and resolves member lines to model items when
 * they are asked for. Each position is guarded by a flag, and the shift methods move only
 * positions whose flag is set. The cursor and selection setters keep only the first value given
 * after Reset. Member items are looked up through Model() and cached in members_.
 */
#include "editing/framework/edit_result.h"

#include "engine/model/module_item.h"

#include <algorithm>

namespace wf {

void TEditResult::Reset() {
    flags_ = 0;
    state_ = 0;
    // A value of -1 marks a position as unset.
    cursorLine_ = selColumn_ = selEndLine_ = selStartLine_ = -1;
    memberLines_.clear();
    members_.clear();
    resultObject_.reset();
}

void TEditResult::SetCursorLine(int line) {
    if (Has(erCursorLine)) return;
    flags_ |= erCursorLine;
    cursorLine_ = line;
}

void TEditResult::SetSelection(int startLine, int endLine, int column) {
    if (Has(erSelection)) return;
    flags_ |= erSelection;
    selStartLine_ = startLine;
    selEndLine_ = endLine;
    selColumn_ = column;
}

void TEditResult::AddMemberLine(int line) {
    memberLines_.push_back(line);
    flags_ |= erMemberLines;
}

void TEditResult::Shift(int line, int delta) {
    if (delta == 0) return;
    // A recorded line inside a deleted block lands on the first line after the deletion (the
    // deletion line), as the model's own lines do; it never moves above the edit.
    auto move = [&](int& recorded) {
        if (recorded >= line) recorded = std::max(recorded + delta, line);
    };
    if (Has(erMemberLines))
        for (int& l : memberLines_) move(l);
    if (Has(erCursorLine)) move(cursorLine_);
    if (Has(erSelection)) {
        move(selStartLine_);
        move(selEndLine_);
    }
}

void TEditResult::LinesShifted(const TLineShifts& shifts) {
    if (Has(erMemberLines))
        for (int& l : memberLines_) l = shifts.Map(l);
    if (Has(erCursorLine)) cursorLine_ = shifts.Map(cursorLine_);
    if (Has(erSelection)) {
        selStartLine_ = shifts.Map(selStartLine_);
        selEndLine_ = shifts.Map(selEndLine_);
    }
}

TCodeItem* TEditResult::CursorItem() const {
    TModuleItem* model = Model();
    // With no cursor line or no model the result is null.
    if (!Has(erCursorLine) || !model) return nullptr;
    return model->ItemAtLine(cursorLine_);
}

const std::vector<TCodeItem*>& TEditResult::Members() {
    TModuleItem* model = Model();
    // The cache is rebuilt whenever its size differs from the number of member lines, for example
    // after AddMemberLine.
    if (Has(erMemberLines) && model && members_.size() != memberLines_.size()) {
        members_.clear();
        for (int line : memberLines_)
            if (TCodeItem* item = model->ItemAtLine(line)) members_.push_back(item);
    }
    return members_;
}

} // namespace wf
