/*
 * Fits a text control that counts positions as flat character offsets to the line-and-column
 * interface. OffsetOf and OffsetToPos convert between the two, clamping columns to the line and
 * sending lines outside the text to its start or end. Selection, cursor and scrolling calls pass
 * through them to the control's SetSel, ScrollCaret and ScrollLines. The rich-edit variant reuses
 * all of it and only takes its lines from the rich control.
 */
#include "editing/views/memo_editor_interface.h"

#include "common/text.h"
#include "common/utf8.h"
#include "editing/framework/text_helpers.h"
#include "editing/views/text_control.h"

#include <algorithm>
#include <utility>

namespace wf {

TMemoEditorInterface::TMemoEditorInterface(TTextControl& memo)
    : TEditorInterface(&memo), memo_(memo) {}

TStringList& TMemoEditorInterface::Lines() {
    return memo_.Lines();
}

void TMemoEditorInterface::CopyToClipboard() {
    memo_.CopyToClipboard();
}
void TMemoEditorInterface::CutToClipboard() {
    memo_.CutToClipboard();
}
void TMemoEditorInterface::PasteFromClipboard() {
    memo_.PasteFromClipboard();
}
void TMemoEditorInterface::FocusEditor() {
    if (memo_.CanFocus()) memo_.SetFocus();
}
bool TMemoEditorInterface::HasFocus() {
    return memo_.Focused();
}

void TMemoEditorInterface::GetText(std::string& text) {
    text = memo_.Text();
}

void TMemoEditorInterface::GetLineRange(int fromLine, int toLine, std::string& text) {
    text.clear();
    TStringList& lines = memo_.Lines();
    if (fromLine >= lines.Count() || fromLine > toLine) return;
    int last = std::min(toLine, lines.Count() - 1);
    for (int i = std::max(fromLine, 0); i <= last; ++i) {
        text += lines[i];
        text += kCrLf;
    }
}

int TMemoEditorInterface::OffsetOf(int line, int column) const {
    int start = memo_.LineIndex(line);
    if (start < 0) {
        // A line outside the text counts as an empty line at the nearest end.
        return line < 0 ? 0 : memo_.TextLength();
    }
    // Columns are clamped into 0..line length, so a column past the end lands at that line's end
    // rather than in the next line.
    return start + std::clamp(column, 0, memo_.LineLength(line));
}

void TMemoEditorInterface::OffsetToPos(int offset, int& line, int& column) const {
    line = memo_.LineFromChar(offset);
    // A negative LineIndex is treated as 0, so the column then equals the raw offset.
    column = offset - std::max(memo_.LineIndex(line), 0);
}

bool TMemoEditorInterface::GetCursorPos(int& line, int& column) {
    OffsetToPos(memo_.CaretPos(), line, column);
    // Success depends only on the line lookup giving a line of 0 or more.
    return line >= 0;
}

bool TMemoEditorInterface::GetCaretScreenPos(TScreenPoint& point) {
    const TTextControlMetrics& m = memo_.Metrics();
    int line = 0, column = 0;
    GetCursorPos(line, column);
    // The point is computed rather than asked of the control. Across, it is the column times
    // CharWidth; down, it is the lines below TopLine times the line height plus one more line, so
    // it sits below the caret. Both are clamped into the client area, and the method answers true
    // even when the cursor lookup fails.
    int lineHeight = m.FontHeight + m.ExternalLeading;
    int x = column * m.CharWidth + 2;
    int y = (line - memo_.TopLine()) * lineHeight + m.FontHeight + m.ExternalLeading + 1;
    point.X = m.ScreenLeft + std::clamp(x, 0, m.ClientWidth);
    point.Y = m.ScreenTop + std::clamp(y, 0, m.ClientHeight);
    return true;
}

bool TMemoEditorInterface::GetSelection(TEditorBlock& block) {
    int start = memo_.SelStart();
    int end = start + memo_.SelLength();
    // The ends are put in order if the length is negative, and a zero-length selection counts as
    // none.
    if (start > end) std::swap(start, end);
    if (start == end) return false;
    OffsetToPos(start, block.StartLine, block.StartColumn);
    OffsetToPos(end, block.EndLine, block.EndColumn);
    return true;
}

void TMemoEditorInterface::GetSelectedTextOrWord(std::string& text) {
    text = memo_.SelText();
    if (!text.empty()) return;
    int line = 0, column = 0;
    // A cursor line at or past Lines().Count() gives no word, which keeps the Lines() index in
    // range.
    if (!GetCursorPos(line, column) || line >= memo_.Lines().Count()) return;
    text = IdentifierAt(memo_.Lines()[line], column + 1);
}

void TMemoEditorInterface::SetCursorPos(int line, int column) {
    int offset = OffsetOf(line, column);
    // Equal start and end collapse the selection into a caret.
    memo_.SetSel(offset, offset);
}

bool TMemoEditorInterface::SelectBlock(const TEditorBlock& block) {
    TEditorBlock b = block;
    // Reversed blocks are reordered by line only, with each column moved along with its line;
    // reversed columns on one line stay as given.
    if (b.StartLine > b.EndLine) {
        std::swap(b.StartLine, b.EndLine);
        std::swap(b.StartColumn, b.EndColumn);
    }
    memo_.SetSel(OffsetOf(b.StartLine, b.StartColumn), OffsetOf(b.EndLine, b.EndColumn));
    memo_.ScrollCaret();
    return true;
}

void TMemoEditorInterface::SelectLines(int fromLine, int toLine) {
    int start = OffsetOf(fromLine, 0);
    int lastLine = fromLine >= toLine ? fromLine : toLine;
    // A fromLine or lastLine outside the text is moved by OffsetOf to the text's start or end.
    int end = OffsetOf(lastLine, memo_.LineLength(lastLine));
    memo_.SetSel(start, end);
    memo_.ScrollCaret();
}

void TMemoEditorInterface::SelectLinesAndScroll(int fromLine, int toLine, int topLine) {
    SelectLines(fromLine, toLine);
    // ScrollLines takes a relative count, hence the difference from the current TopLine.
    memo_.ScrollLines(topLine - memo_.TopLine());
}

void TMemoEditorInterface::SetTopLineAndCursor(int topLine, int line, int column) {
    // The explicit scroll comes first and ScrollCaret last, so the caret is brought into view even
    // when topLine would leave it outside.
    memo_.Lines().BeginUpdate();
    memo_.ScrollLines(topLine - memo_.TopLine());
    SetCursorPos(line, column);
    memo_.ScrollCaret();
    memo_.Lines().EndUpdate();
}

// The rich control is stored both as the base memo and as richEdit_, so Lines() reads the rich
// control's line list.
TRichEditEditorInterface::TRichEditEditorInterface(TRichTextControl& richEdit)
    : TMemoEditorInterface(richEdit), richEdit_(richEdit) {}

TStringList& TRichEditEditorInterface::Lines() {
    return richEdit_.Lines();
}

} // namespace wf
