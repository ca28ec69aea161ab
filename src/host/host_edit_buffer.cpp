/*
 * Implements the host's edit buffers with their views, readers and undoable writers. A writer
 * copies the text, the caller walks that copy forward with CopyTo, DeleteTo and Insert, and the
 * writer builds the new text in out_ with one TTextChange per edited run. Commit hands both to
 * ApplyWrite, which swaps the text and pushes the changes as one undo step. Undo replays a step
 * backwards, while ReplaceRange and ReplaceText record single-change steps directly. Every text
 * change reports to the workspace through BufferModified.
 */
#include "host/host_edit_buffer.h"

#include "common/exceptions.h"
#include "common/format.h"
#include "common/utf8.h"
#include "host/workspace.h"

#include <algorithm>
#include <cstring>

namespace wf {

void THostEditView::SetCursorPos(TCharPos pos) {
    // Only negative coordinates are clamped, to zero; positions past the end of the text are kept
    // as given.
    cursor_ = TCharPos{std::max(pos.Line, 0), std::max(pos.CharIndex, 0)};
}

namespace {

// Holds the buffer weakly: once the buffer is gone every read answers 0 bytes.
class THostEditReader : public IEditReader {
public:
    explicit THostEditReader(std::weak_ptr<THostEditBuffer> buffer) : buffer_(std::move(buffer)) {}
    int GetText(int64_t position, char* out, int count) override {
        auto buffer = buffer_.lock();
        if (!buffer || position < 0 || count <= 0) return 0;
        const std::string& text = buffer->Text();
        if (position >= static_cast<int64_t>(text.size())) return 0;
        // Copies at most the bytes left: with 10 bytes of text, position 8 and count 5, it copies
        // 2.
        size_t n =
            std::min(static_cast<size_t>(count), text.size() - static_cast<size_t>(position));
        std::memcpy(out, text.data() + position, n);
        return static_cast<int>(n);
    }

private:
    std::weak_ptr<THostEditBuffer> buffer_;
};

// Builds the new text while the caller walks the original from start to end. A call that breaks
// the rules (an offset going back, an offset inside a UTF-8 sequence, a buffer changed by someone
// else meanwhile) raises the tools exception and the writer then changes nothing.
class THostEditWriter : public IEditWriter {
public:
    explicit THostEditWriter(std::shared_ptr<THostEditBuffer> buffer)
        : buffer_(buffer), original_(buffer->Text()) {}

    ~THostEditWriter() override {
        try {
            // A writer dropped without Commit still commits; one that already failed applies
            // nothing.
            if (!done_ && !failed_) Commit();
        } catch (const std::exception&) {
            // Nothing is applied when the changes cannot be; a destructor must not throw.
        }
    }

    void CopyTo(int64_t position) override {
        // Closing the pending change first makes the unchanged bytes end it, so the next DeleteTo
        // or Insert opens a new change.
        size_t p = Target(position, "CopyTo");
        ClosePending();
        out_.append(original_, pos_, p - pos_);
        pos_ = p;
    }

    void DeleteTo(int64_t position) override {
        size_t p = Target(position, "DeleteTo");
        // Deleted bytes go only into the change record, never into out_; consecutive deletes and
        // inserts merge into one change.
        Pending().Removed.append(original_, pos_, p - pos_);
        pos_ = p;
    }

    void Insert(std::string_view text) override {
        CheckOpen("Insert");
        if (text.empty()) return;
        Pending().Inserted.append(text);
        out_.append(text);
    }

    int64_t CurrentPos() const override { return static_cast<int64_t>(pos_); }

    void Commit() override {
        CheckOpen("Commit");
        // Target clamps the position to the original's length, so this copies whatever has not
        // been visited yet.
        CopyTo(kEditWriterEnd);
        // Set before the checks below, so a throw still leaves the writer finished and the
        // destructor does not try again.
        done_ = true;
        auto buffer = buffer_.lock();
        if (!buffer) return;
        if (buffer->Text() != original_)
            throw EVlmToolsException(
                Format("The edit buffer %s changed while a writer was open", buffer->FileName()));
        // A writer that changed nothing leaves the buffer unmodified and adds no undo step.
        if (changes_.empty()) return;
        buffer->ApplyWrite(std::move(out_), std::move(changes_));
    }

private:
    void CheckOpen(const char* what) {
        if (done_ || failed_)
            throw EVlmToolsException(Format("%s on a finished edit writer", what));
    }

    size_t Target(int64_t position, const char* what) {
        CheckOpen(what);
        // A backward move marks the writer failed for good: every later call throws in CheckOpen.
        if (position < static_cast<int64_t>(pos_)) {
            failed_ = true;
            throw EVlmToolsException(Format("%s(%d) goes back from position %d", what, position,
                                            static_cast<int64_t>(pos_)));
        }
        // An offset equal to the length is allowed and needs no UTF-8 check.
        size_t p = static_cast<size_t>(std::min<int64_t>(position, original_.size()));
        if (p < original_.size() &&
            utf8::IsContinuation(static_cast<unsigned char>(original_[p]))) {
            failed_ = true;
            throw EVlmToolsException(
                Format("%s(%d) points inside a UTF-8 character", what, position));
        }
        return p;
    }

    TTextChange& Pending() {
        if (!pendingOpen_) {
            // The offset lies in the new text. For "abcdef": CopyTo(1), DeleteTo(3), Insert("XY")
            // and Commit give "aXYdef" and the change {1, "bc", "XY"}.
            changes_.push_back(TTextChange{static_cast<int64_t>(out_.size()), {}, {}});
            pendingOpen_ = true;
        }
        return changes_.back();
    }

    void ClosePending() {
        // A change with nothing removed or inserted, such as from DeleteTo at the current
        // position, is dropped.
        if (pendingOpen_ && changes_.back().Removed.empty() && changes_.back().Inserted.empty())
            changes_.pop_back();
        pendingOpen_ = false;
    }

    std::weak_ptr<THostEditBuffer> buffer_;
    std::string original_;
    std::string out_;
    size_t pos_ = 0;
    std::vector<TTextChange> changes_;
    bool pendingOpen_ = false;
    bool done_ = false;
    bool failed_ = false;
};

} // namespace

THostEditBuffer::THostEditBuffer(THostWorkspace& workspace, std::string fileName, std::string text,
                                 SourceEncoding encoding)
    : workspace_(workspace), fileName_(std::move(fileName)), text_(std::move(text)),
      encoding_(encoding) {
    // Every buffer starts with one view, which topView_ 0 points at.
    views_.push_back(std::make_unique<THostEditView>(*this));
}

std::unique_ptr<IEditReader> THostEditBuffer::CreateReader() {
    // Needs the buffer to be owned by a std::shared_ptr, as does shared_from_this in
    // CreateUndoableWriter.
    return std::make_unique<THostEditReader>(weak_from_this());
}

std::unique_ptr<IEditWriter> THostEditBuffer::CreateUndoableWriter() {
    return std::make_unique<THostEditWriter>(shared_from_this());
}

IEditView* THostEditBuffer::View(int index) {
    return index >= 0 && index < ViewCount() ? views_[index].get() : nullptr;
}

IEditView* THostEditBuffer::TopView() {
    return View(topView_);
}

IModule* THostEditBuffer::Module() {
    return workspace_.ModuleOf(*this);
}

THostEditView& THostEditBuffer::AddView() {
    views_.push_back(std::make_unique<THostEditView>(*this));
    THostEditView& view = *views_.back();
    // The view is stored before notifiers hear of it, so they can reach it through the buffer.
    notifiers_.Fire([&](IEditorNotifier& n) { n.ViewNotification(view, voInserted); });
    return view;
}

void THostEditBuffer::SetTopView(int index) {
    if (index >= 0 && index < ViewCount()) topView_ = index;
}

void THostEditBuffer::ApplyWrite(std::string newText, std::vector<TTextChange> changes) {
    text_ = std::move(newText);
    KeepUndo(std::move(changes));
    modified_ = true;
    workspace_.BufferModified(*this);
}

void THostEditBuffer::KeepUndo(std::vector<TTextChange> changes) {
    undo_.push_back(std::move(changes));
    // Drops the oldest steps: with depth 2 and three steps, the first is removed.
    if (undo_.size() > undoDepth_)
        undo_.erase(undo_.begin(), undo_.begin() + static_cast<long>(undo_.size() - undoDepth_));
}

const std::vector<TTextChange>& THostEditBuffer::LastChanges() const {
    // A static empty list, so the returned reference stays valid.
    static const std::vector<TTextChange> none;
    return undo_.empty() ? none : undo_.back();
}

bool THostEditBuffer::Undo() {
    if (undo_.empty()) return false;
    std::vector<TTextChange> changes = std::move(undo_.back());
    undo_.pop_back();
    // Changes are undone last first, since each offset assumes the earlier changes are in place:
    // {1, "bc", "XY"} turns "aXYdef" back into "abcdef".
    for (auto it = changes.rbegin(); it != changes.rend(); ++it)
        text_.replace(static_cast<size_t>(it->Offset), it->Inserted.size(), it->Removed);
    // Undo counts as a modification too; it does not return the buffer to an unmodified state.
    modified_ = true;
    workspace_.BufferModified(*this);
    return true;
}

void THostEditBuffer::ReplaceRange(size_t offset, size_t length, std::string_view text) {
    // Out-of-range arguments shrink: with 5 bytes of text, offset 7 and length 3 become offset 5
    // and length 0.
    offset = std::min(offset, text_.size());
    length = std::min(length, text_.size() - offset);
    auto splits = [&](size_t at) {
        return at < text_.size() && utf8::IsContinuation(static_cast<unsigned char>(text_[at]));
    };
    if (splits(offset) || splits(offset + length))
        throw EVlmToolsException(Format("ReplaceRange(%d, %d) splits a UTF-8 character",
                                        static_cast<int64_t>(offset),
                                        static_cast<int64_t>(length)));
    // Checked after the UTF-8 test, so an empty replacement inside a character still throws.
    if (length == 0 && text.empty()) return;
    TTextChange change{static_cast<int64_t>(offset), text_.substr(offset, length),
                       std::string(text)};
    text_.replace(offset, length, text);
    KeepUndo({std::move(change)});
    modified_ = true;
    workspace_.BufferModified(*this);
}

void THostEditBuffer::ReplaceText(const std::string& text) {
    if (text == text_) return;
    // The whole old text against the whole new one at offset 0, so one Undo restores it.
    std::vector<TTextChange> changes{TTextChange{0, text_, text}};
    ApplyWrite(text, std::move(changes));
}

} // namespace wf
