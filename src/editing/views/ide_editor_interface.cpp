/*
 * Works the host's edit views: each call looks up the view, which is the top view or, in the
 * subclass, one fixed view. It reads the whole buffer text whenever it needs content, and maps
 * line and character positions to offsets through TBufferTextIndex. Edits go through the buffer's
 * undoable writer, after which the view's selection and cursor are set directly. Nothing is cached
 * between calls, so each read reflects the buffer at the time of the call.
 */
#include "editing/views/ide_editor_interface.h"

#include "common/text.h"
#include "common/utf8.h"
#include "editing/framework/text_helpers.h"
#include "editing/sync/buffer_text_index.h"
#include "ide/buffer_text.h"
#include "ide/host_services.h"

#include <algorithm>

namespace wf {

namespace {
// Puts start before end, comparing lines first and characters only on the same line, so the offset
// arithmetic below sees the ends in order.
TEditBlock Ordered(TEditBlock b) {
    if (b.End.Line < b.Start.Line ||
        (b.End.Line == b.Start.Line && b.End.CharIndex < b.Start.CharIndex))
        std::swap(b.Start, b.End);
    return b;
}
} // namespace

TIDEEditorInterface::TIDEEditorInterface(IHostServices& host)
    : TEditorInterface(&host), host_(host) {}

IEditView* TIDEEditorInterface::View() {
    // Without editor services there is no view, and the callers then fall back to an empty or
    // false answer.
    IEditorServices* editors = host_.EditorServices();
    return editors ? editors->TopView() : nullptr;
}

IEditBuffer* TIDEEditorInterface::Buffer() {
    IEditView* view = View();
    return view ? &view->Buffer() : nullptr;
}

void TIDEEditorInterface::GetText(std::string& text) {
    IEditBuffer* buffer = Buffer();
    text = buffer ? ReadBufferText(*buffer) : std::string();
}

void TIDEEditorInterface::GetLineRange(int fromLine, int toLine, std::string& text) {
    std::string content;
    GetText(content);
    text.clear();
    std::vector<std::string> lines = SplitLines(content);
    int count = static_cast<int>(lines.size());
    if (fromLine >= count || fromLine > toLine) return;
    for (int i = std::max(fromLine, 0); i <= std::min(toLine, count - 1); ++i) {
        text += lines[static_cast<size_t>(i)];
        text += kCrLf;
    }
}

bool TIDEEditorInterface::GetCursorPos(int& line, int& column) {
    IEditView* view = View();
    if (!view) return false;
    TCharPos pos = view->CursorPos();
    line = pos.Line;
    column = pos.CharIndex;
    return true;
}

bool TIDEEditorInterface::GetSelection(TEditorBlock& block) {
    IEditView* view = View();
    if (!view) return false;
    TEditBlock b = Ordered(view->Selection());
    // A selection that IsEmpty reports as empty counts as no selection.
    if (b.IsEmpty()) return false;
    block = TEditorBlock{b.Start.CharIndex, b.Start.Line, b.End.CharIndex, b.End.Line};
    return true;
}

std::string TIDEEditorInterface::SelectedText() {
    IEditView* view = View();
    if (!view) return {};
    TEditBlock b = Ordered(view->Selection());
    if (b.IsEmpty()) return {};
    std::string content = ReadBufferText(view->Buffer());
    TBufferTextIndex index(content);
    int64_t start = index.Offset(b.Start.Line, b.Start.CharIndex);
    int64_t end = index.Offset(b.End.Line, b.End.CharIndex);
    // A negative start offset gives no text; a negative end offset is taken as the end of the
    // text.
    if (start < 0) return {};
    if (end < 0) end = static_cast<int64_t>(content.size());
    return content.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

void TIDEEditorInterface::GetSelectedTextOrWord(std::string& text) {
    text = SelectedText();
    if (!text.empty()) return;
    int line = 0, column = 0;
    IEditBuffer* buffer = Buffer();
    if (!buffer || !GetCursorPos(line, column)) return;
    std::string content = ReadBufferText(*buffer);
    // Cursor columns are 0-based while IdentifierAt takes a 1-based column, hence column + 1.
    text = IdentifierAt(TBufferTextIndex(content).LineText(line), column + 1);
}

bool TIDEEditorInterface::IsCursorPastLineEnd() {
    int line = 0, column = 0;
    IEditBuffer* buffer = Buffer();
    if (!buffer || !GetCursorPos(line, column)) return false;
    std::string content = ReadBufferText(*buffer);
    // Trailing whitespace is trimmed first, so a cursor on trailing spaces also counts as past the
    // end; the comparison counts characters, not bytes.
    std::string_view text = TrimRightView(TBufferTextIndex(content).LineText(line));
    return column >= static_cast<int>(utf8::Length(text));
}

bool TIDEEditorInterface::HasFocus() {
    IEditorServices* editors = host_.EditorServices();
    // In this class View() is itself TopView(), so the answer is true whenever a top view exists;
    // for TIDEViewInterface it is true only when its fixed view is the top one.
    return editors && View() && editors->TopView() == View();
}

void TIDEEditorInterface::GetFileName(std::string& name) {
    IEditBuffer* buffer = Buffer();
    name = buffer ? buffer->FileName() : std::string();
}

bool TIDEEditorInterface::OpenFileInEditor(const std::string& fileName) {
    IActionServices* actions = host_.ActionServices();
    return actions && actions->OpenFile(fileName);
}

void TIDEEditorInterface::CopyToClipboard() {
    std::string text = SelectedText();
    // With nothing selected or no clipboard, the clipboard keeps what it had.
    if (!text.empty() && host_.Clipboard()) host_.Clipboard()->SetText(text);
}

void TIDEEditorInterface::CutToClipboard() {
    std::string text = SelectedText();
    if (text.empty() || !host_.Clipboard()) return;
    host_.Clipboard()->SetText(text);
    // The deletion goes through ReplaceSelection, so it is one writer commit and the caret ends at
    // the selection start.
    ReplaceSelection("");
}

void TIDEEditorInterface::PasteFromClipboard() {
    if (host_.Clipboard()) ReplaceSelection(host_.Clipboard()->Text());
}

void TIDEEditorInterface::ReplaceSelection(const std::string& text) {
    IEditView* view = View();
    if (!view) return;
    IEditBuffer& buffer = view->Buffer();
    std::string content = ReadBufferText(buffer);
    TBufferTextIndex index(content);
    TEditBlock b = Ordered(view->Selection());
    // With no selection both ends collapse onto the cursor, so the edit becomes a pure insert at
    // the cursor.
    if (b.IsEmpty()) b.Start = b.End = view->CursorPos();
    int64_t start = index.Offset(b.Start.Line, b.Start.CharIndex);
    int64_t end = index.Offset(b.End.Line, b.End.CharIndex);
    if (start < 0) return;
    if (end < 0) end = static_cast<int64_t>(content.size());
    // The writer is given start, then end, then the new text, and is committed before the caret is
    // placed. The caret is worked out from the old start position, not read back from the buffer.
    auto writer = buffer.CreateUndoableWriter();
    writer->CopyTo(start);
    writer->DeleteTo(end);
    writer->Insert(text);
    writer->Commit();
    // The caret goes behind the inserted text.
    std::vector<std::string> lines = SplitLines(text);
    TCharPos caret = b.Start;
    bool endsInBreak = !text.empty() && (text.back() == '\n' || text.back() == '\r');
    if (lines.size() > 1 || endsInBreak) {
        caret.Line += static_cast<int>(lines.size()) - (endsInBreak ? 0 : 1);
        caret.CharIndex = endsInBreak ? 0 : static_cast<int>(utf8::Length(lines.back()));
    } else if (!lines.empty()) {
        caret.CharIndex += static_cast<int>(utf8::Length(lines.front()));
    }
    // The selection is cleared before the cursor moves, so the view shows a plain caret behind the
    // inserted text.
    view->SetSelection(TEditBlock{});
    view->SetCursorPos(caret);
}

void TIDEEditorInterface::SelectLines(int fromLine, int toLine) {
    IEditView* view = View();
    if (!view) return;
    // A toLine below fromLine selects fromLine alone. The block ends at the last character of the
    // last line, not in its line break.
    int last = fromLine >= toLine ? fromLine : toLine;
    std::string content = ReadBufferText(view->Buffer());
    int length = static_cast<int>(utf8::Length(TBufferTextIndex(content).LineText(last)));
    TEditBlock block{TCharPos{fromLine, 0}, TCharPos{last, length}};
    view->SetSelection(block);
    view->SetCursorPos(block.End);
}

void TIDEEditorInterface::SelectLinesAndScroll(int fromLine, int toLine, int topLine) {
    SelectLines(fromLine, toLine);
    // The scroll comes after the selection, so the requested top line is the one left in effect.
    if (IEditView* view = View()) view->SetTopLine(topLine);
}

void TIDEEditorInterface::SetCursorPos(int line, int column) {
    if (IEditView* view = View()) view->SetCursorPos(TCharPos{line, column});
}

void TIDEEditorInterface::SetTopLineAndCursor(int topLine, int line, int column) {
    IEditView* view = View();
    if (!view) return;
    // The top line is set before the cursor, and neither value is clamped here.
    view->SetTopLine(topLine);
    view->SetCursorPos(TCharPos{line, column});
}

bool TIDEEditorInterface::SelectBlock(const TEditorBlock& block) {
    IEditView* view = View();
    if (!view) return false;
    TEditBlock b{TCharPos{block.StartLine, block.StartColumn},
                 TCharPos{block.EndLine, block.EndColumn}};
    // Only reversed lines are swapped; reversed columns on one line reach the view as given.
    if (block.StartLine > block.EndLine) std::swap(b.Start, b.End);
    view->SetSelection(b);
    view->SetCursorPos(b.End);
    return true;
}

// Binds to one given view instead of the host's top view; all inherited methods reach it through
// the overridden View().
TIDEViewInterface::TIDEViewInterface(IHostServices& host, IEditView& view)
    : TIDEEditorInterface(host), view_(view) {}

} // namespace wf
