/*
 * Writes edits into the host's top edit buffer. BeginUpdate picks the buffer, refuses a file the
 * explorer registry does not handle, a model out of step or a declined read-only buffer, copies
 * the text into lines_ and, when recording, keeps it with the view in a TEditorUndoState. Each
 * line operation rereads the buffer text, indexes it, writes through one undoable writer and
 * mirrors the change in lines_. UndoLastEdit writes the kept text back in one step.
 */
#include "editing/sync/ide_edit_synchronizer.h"

#include "common/exceptions.h"
#include "common/format.h"
#include "common/text.h"
#include "common/utf8.h"
#include "editing/framework/editor_messages.h"
#include "editing/sync/buffer_text_index.h"
#include "engine/parsers/explorer_registry.h"
#include "ide/buffer_text.h"
#include "ide/host_services.h"

#include <algorithm>

namespace wf {

// Watches the module of an undo state: once the module goes away, is renamed, or changes after
// the action completed, the recorded text no longer belongs to it.
class TUndoStateNotifier : public IModuleNotifier {
public:
    explicit TUndoStateNotifier(TEditorUndoState* state) : state_(state) {}
    void Detach() { state_ = nullptr; }
    // Edits made while the action is still open are the action's own, so only a change after
    // SetComplete(true) invalidates the record.
    void Modified() override {
        if (state_ && state_->complete_) state_->ModuleChanged(false);
    }
    void Destroyed() override {
        // ModuleChanged(true) also clears the state's module, so the state's destructor does not
        // remove the notifier from a module that is going away.
        if (state_) state_->ModuleChanged(true);
    }
    void ModuleRenamed(const std::string&, const std::string&) override {
        if (state_) state_->ModuleChanged(false);
    }

private:
    TEditorUndoState* state_;
};

TEditorUndoState::TEditorUndoState(std::string text, IEditBuffer& buffer)
    : text_(std::move(text)), fileName_(buffer.FileName()), module_(buffer.Module()) {
    if (IEditView* view = buffer.TopView()) {
        TCharPos cursor = view->CursorPos();
        cursorLine_ = cursor.Line;
        cursorColumn_ = cursor.CharIndex;
        selection_ = view->Selection();
        hasSelection_ = !selection_.IsEmpty();
        topLine_ = view->TopLine();
    }
    if (module_) {
        notifier_ = std::make_shared<TUndoStateNotifier>(this);
        notifierIndex_ = module_->AddNotifier(notifier_);
    }
}

TEditorUndoState::~TEditorUndoState() {
    // The module may keep the shared notifier alive past this state; detaching it stops later
    // notifications from reaching a freed state.
    if (notifier_) notifier_->Detach();
    if (module_ && notifierIndex_ >= 0) module_->RemoveNotifier(notifierIndex_);
}

void TEditorUndoState::ModuleChanged(bool gone) {
    valid_ = false;
    if (gone) module_ = nullptr; // the module is being destroyed: never call it again
}

void TEditorUndoState::RestoreView(IEditView& view) const {
    view.SetTopLine(topLine_);
    if (hasSelection_) {
        view.SetSelection(selection_);
        // With a selection the cursor goes to the selection's end; otherwise the selection is
        // cleared and the saved cursor position comes back.
        view.SetCursorPos(selection_.End);
    } else {
        view.SetSelection(TEditBlock{});
        view.SetCursorPos(TCharPos{cursorLine_, cursorColumn_});
    }
}

TIDEEditSynchronizer::TIDEEditSynchronizer(IHostServices& host, bool recordUndo)
    : host_(host), recordUndo_(recordUndo) {
    languageTest_ = [](const std::string& fileName) {
        return ExplorerRegistry().HandlesFile(fileName);
    };
}

TIDEEditSynchronizer::~TIDEEditSynchronizer() {
    ResetUpdate();
}

IEditBuffer* TIDEEditSynchronizer::CurrentEditBuffer() {
    IEditorServices* editors = host_.EditorServices();
    return editors ? editors->TopBuffer() : nullptr;
}

IEditBuffer* TIDEEditSynchronizer::SourceEditor() {
    return buffer_ ? buffer_ : CurrentEditBuffer();
}

TStringList& TIDEEditSynchronizer::BeginUpdate(bool force, bool textOnly) {
    // Nested levels return the lines already loaded, without rereading the buffer or repeating any
    // check.
    if (++updateCount_ != 1) return lines_;
    try {
        // The previous undo record is dropped before any check, so even a bracket that fails to
        // open leaves nothing to undo.
        undoState_.reset();
        lines_.Clear();
        buffer_ = CurrentEditBuffer();
        if (!buffer_) Abort();
        if (!textOnly && !(languageTest_ && languageTest_(buffer_->FileName()))) Abort();
        if (ModelOutOfDate()) throw EVlmToolsException(msg::kExplorerNotInSync);
        if (!force && buffer_->IsReadOnly()) {
            // A null confirm handler counts as no, so a read-only buffer is then left as it is and
            // the bracket aborts.
            if (!(confirm_ && confirm_(msg::kBufferReadOnly))) Abort();
            buffer_->SetReadOnly(false);
        }
        std::string text = ReadBufferText(*buffer_);
        lines_.SetText(text);
        if (text.find('\0') != std::string::npos) {
            int count = lines_.Count();
            int lastLength = count ? static_cast<int>(utf8::Length(lines_[count - 1])) : 0;
            throw EVlmToolsException(Format(msg::kBadNulCharacter, count, lastLength + 1));
        }
        // The record keeps the text as read before any edit of this bracket; a forced bracket
        // records nothing.
        if (!force && recordUndo_)
            undoState_ = std::make_unique<TEditorUndoState>(std::move(text), *buffer_);
        refreshPending_ = true;
    } catch (...) {
        // A bracket that could not open leaves the synchronizer idle.
        updateCount_ = 0;
        buffer_ = nullptr;
        lines_.Clear();
        throw;
    }
    return lines_;
}

void TIDEEditSynchronizer::EndUpdate() {
    if (updateCount_ <= 0) return;
    if (--updateCount_ > 0) return;
    lines_.Clear();
    breakPool_.Clear();
    buffer_ = nullptr;
    // Only the outermost EndUpdate marks the record complete, after which a change of the module
    // invalidates it; ResetUpdate closes without doing so.
    if (undoState_) undoState_->SetComplete(true);
}

void TIDEEditSynchronizer::ResetUpdate() {
    if (updateCount_ <= 0) return;
    updateCount_ = 0;
    lines_.Clear();
    breakPool_.Clear();
    buffer_ = nullptr;
}

IEditBuffer& TIDEEditSynchronizer::PrepareEdit() {
    IEditBuffer* buffer = SourceEditor();
    if (!buffer || !buffer->TopView()) Abort();
    if (refreshPending_) {
        refreshPending_ = false;
        Refresh();
    }
    return *buffer;
}

void TIDEEditSynchronizer::ReloadLines(IEditBuffer& buffer) {
    lines_.SetText(ReadBufferText(buffer));
}

void TIDEEditSynchronizer::KeepLineBreaks(const TBufferTextIndex& index,
                                          const std::vector<TLineBlock>& blocks) {
    // Only a text with mixed breaks needs this: each removed line's break is pooled under the
    // line's text, so a line put back with the same text gets its own break again; a last line,
    // which has no break, is skipped.
    if (index.UniformBreaks() || updateCount_ <= 0) return;
    for (const TLineBlock& b : blocks)
        for (int line = b.Line; line < b.Line + b.Count && line < index.LineCount(); ++line)
            if (!index.LineBreakOf(line).empty())
                breakPool_.Keep(index.LineText(line), index.LineBreakOf(line));
}

void TIDEEditSynchronizer::InsertLines(int line, const std::vector<std::string>& lines) {
    IEditBuffer& buffer = PrepareEdit();
    std::string text = ReadBufferText(buffer);
    TBufferTextIndex index(text);
    int64_t offset = index.LineStart(line);
    // A line just past the end: give the buffer the line breaks it lacks, a few at most.
    for (int attempt = 0; offset < 0 && line > 0 && attempt < 3; ++attempt) {
        auto writer = buffer.CreateUndoableWriter();
        writer->CopyTo(kEditWriterEnd);
        writer->Insert(index.LineBreak());
        writer->Commit();
        text = ReadBufferText(buffer);
        index = TBufferTextIndex(text);
        offset = index.LineStart(line);
    }
    if (offset < 0) throw EVlmToolsException(msg::kUnableToSynchronize);
    // In a text whose lines end in different ways, a new line ends as the line above it does,
    // a line put back as it did.
    std::string_view lineBreak = index.LineBreak();
    if (!index.UniformBreaks() && !index.LineBreakOf(line - 1).empty())
        lineBreak = index.LineBreakOf(line - 1);
    std::string inserted;
    for (const auto& l : lines) {
        inserted += l;
        if (breakPool_.Empty())
            inserted += lineBreak;
        else
            inserted += breakPool_.Take(l, lineBreak);
    }
    auto writer = buffer.CreateUndoableWriter();
    writer->CopyTo(offset);
    writer->Insert(inserted);
    writer->Commit();
    // The working list takes the lines at the same index, clamped to its size, since padding
    // breaks added above are not in it.
    lines_.InsertLines(std::clamp(line, 0, lines_.Count()), lines);
}

void TIDEEditSynchronizer::ReplaceBlocks(const std::vector<TLineBlock>& blocks) {
    if (blocks.empty()) return;
    IEditBuffer& buffer = PrepareEdit();
    std::string text = ReadBufferText(buffer);
    TBufferTextIndex index(text);
    // A block that starts past the end needs line breaks added first: one edit at a time.
    for (const TLineBlock& b : blocks)
        if (index.LineStart(b.Line) < 0) {
            // The base version goes bottom up through DeleteLines and InsertLines, and InsertLines
            // adds the missing breaks.
            TEditSynchronizer::ReplaceBlocks(blocks);
            return;
        }
    KeepLineBreaks(index, blocks);
    // Every offset comes from `index`, built on the text before this call, and the blocks are
    // sorted by line, so the writer moves forward through that text in one pass.
    auto writer = buffer.CreateUndoableWriter();
    for (const TLineBlock& b : blocks) {
        writer->CopyTo(index.LineStart(b.Line));
        if (b.Count > 0) {
            int64_t end = index.LineStart(b.Line + b.Count);
            writer->DeleteTo(end < 0 ? static_cast<int64_t>(text.size()) : end);
        }
        // A block at the top may remove the first line break, the one new lines copy.
        std::string_view lineBreak = index.LineBreak();
        std::string rest;
        if (b.Line == 0 && b.Count > 0) {
            int64_t end = index.LineStart(b.Count);
            rest = end < 0 ? std::string() : text.substr(static_cast<size_t>(end));
            lineBreak = TBufferTextIndex(rest).LineBreak();
        }
        // As InsertLines after DeleteLines would end them.
        if (!index.UniformBreaks() && b.Line > 0 && !index.LineBreakOf(b.Line - 1).empty())
            lineBreak = index.LineBreakOf(b.Line - 1);
        std::string inserted;
        for (const auto& l : b.Lines) {
            inserted += l;
            if (breakPool_.Empty())
                inserted += lineBreak;
            else
                inserted += breakPool_.Take(l, lineBreak);
        }
        writer->Insert(inserted);
    }
    writer->Commit();
    std::vector<TStringList::TBlock> list;
    list.reserve(blocks.size());
    for (const TLineBlock& b : blocks)
        if (b.Line <= lines_.Count())
            list.push_back({b.Line, std::min(b.Count, lines_.Count() - b.Line), &b.Lines});
    lines_.ReplaceBlocks(list);
}

void TIDEEditSynchronizer::DeleteLines(int line, int count) {
    if (count <= 0) return;
    IEditBuffer& buffer = PrepareEdit();
    std::string text = ReadBufferText(buffer);
    TBufferTextIndex index(text);
    int64_t start = index.LineStart(line);
    if (start < 0) return;
    int64_t end = index.LineStart(line + count);
    if (end < 0) end = static_cast<int64_t>(text.size());
    KeepLineBreaks(index, {{line, count, {}}});
    auto writer = buffer.CreateUndoableWriter();
    writer->CopyTo(start);
    writer->DeleteTo(end);
    writer->Commit();
    if (line < lines_.Count()) lines_.DeleteLines(line, std::min(count, lines_.Count() - line));
}

void TIDEEditSynchronizer::InsertText(int line, int column, const std::string& text) {
    if (text.empty()) return;
    IEditBuffer& buffer = PrepareEdit();
    IEditView& view = *buffer.TopView();
    std::string content = ReadBufferText(buffer);
    TBufferTextIndex index(content);
    TEditBlock block = view.Selection();
    if (block.End.Line < block.Start.Line ||
        (block.End.Line == block.Start.Line && block.End.CharIndex < block.Start.CharIndex))
        std::swap(block.Start, block.End);
    TCharPos point{line, column};
    int64_t size = 0;
    if (!block.IsEmpty()) {
        // With a selection the text replaces it at its start, and `line` and `column` are not
        // used.
        point = block.Start;
        int64_t end = index.Offset(block.End.Line, block.End.CharIndex);
        int64_t start = index.Offset(block.Start.Line, block.Start.CharIndex);
        if (start >= 0) size = (end < 0 ? static_cast<int64_t>(content.size()) : end) - start;
    }
    TCharPos cursor = view.CursorPos();
    int64_t offset = index.Offset(point.Line, point.CharIndex);
    if (offset < 0) throw EVlmToolsException(msg::kUnableToSynchronize);
    auto writer = buffer.CreateUndoableWriter();
    writer->CopyTo(offset);
    if (size > 0) writer->DeleteTo(offset + size);
    writer->Insert(text);
    writer->Commit();
    if (size > 0) view.SetSelection(TEditBlock{});
    cursor.CharIndex += static_cast<int>(utf8::Length(text));
    view.SetCursorPos(cursor);
    // Keep the working list in step with the buffer.
    ReloadLines(buffer);
}

void TIDEEditSynchronizer::SetText(const std::string& text) {
    IEditBuffer& buffer = PrepareEdit();
    auto writer = buffer.CreateUndoableWriter();
    // The writer deletes up to kEditWriterEnd before inserting, so the new text replaces the
    // buffer's whole content.
    writer->DeleteTo(kEditWriterEnd);
    writer->Insert(text);
    writer->Commit();
    lines_.SetText(text);
}

bool TIDEEditSynchronizer::CanUndoLastEdit() {
    return undoState_ && undoState_->CanUndo();
}

void TIDEEditSynchronizer::UndoLastEdit() {
    // Undo is refused while a bracket is open, without a record, when the record can no longer
    // undo, or when the top buffer is not the file the record was taken from.
    if (IsUpdating() || !undoState_) Abort();
    IEditBuffer* buffer = CurrentEditBuffer();
    if (!buffer || !undoState_->CanUndo() || buffer->FileName() != undoState_->FileName()) Abort();
    // Marking the record incomplete first keeps the restore's own modification from invalidating
    // it.
    undoState_->SetComplete(false);
    {
        auto writer = buffer->CreateUndoableWriter();
        writer->DeleteTo(kEditWriterEnd);
        writer->Insert(undoState_->Text());
        writer->Commit();
    }
    if (IEditView* view = buffer->TopView()) undoState_->RestoreView(*view);
    // Only one record is kept: after an undo there is nothing to undo until the next bracket
    // records again.
    undoState_.reset();
}

void TIDEEditSynchronizer::SaveAndReload() {
    IEditBuffer* buffer = SourceEditor();
    if (!buffer) return;
    std::string fileName = buffer->FileName();
    IActionServices* actions = host_.ActionServices();
    if (!actions)
        throw EVlmToolsException("Cannot save " + fileName + ": the host has no file actions");
    std::string error;
    // The buffer's current text is written, not the file on disk, and then the host reloads the
    // file; a failed write raises the host's error text.
    if (!actions->WriteFile(fileName, ReadBufferText(*buffer), error))
        throw EVlmToolsException(error);
    actions->ReloadFile(fileName);
}

} // namespace wf
