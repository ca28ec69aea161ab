#pragma once
// The host's edit buffers: UTF-8 text with views, readers, undoable writers and an undo list of
// the writers' changes.
#include "common/text_loading.h"
#include "host/notifier_list.h"
#include "ide/edit_buffer.h"
#include "ide/notifiers.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wf {

class THostWorkspace;
class THostModule;

// One change of a writer: `Removed` replaced by `Inserted` at byte `Offset` of the text that
// resulted from the writer.
struct TTextChange {
    int64_t Offset = 0;
    std::string Removed;
    std::string Inserted;
};

class THostEditView : public IEditView {
public:
    explicit THostEditView(IEditBuffer& buffer) : buffer_(buffer) {}
    IEditBuffer& Buffer() override { return buffer_; }
    TCharPos CursorPos() const override { return cursor_; }
    void SetCursorPos(TCharPos pos) override;
    TEditBlock Selection() const override { return selection_; }
    void SetSelection(const TEditBlock& block) override { selection_ = block; }
    int TopLine() const override { return topLine_; }
    void SetTopLine(int line) override { topLine_ = line < 0 ? 0 : line; }

private:
    IEditBuffer& buffer_;
    TCharPos cursor_;
    TEditBlock selection_;
    int topLine_ = 0;
};

class THostEditBuffer : public IEditBuffer, public std::enable_shared_from_this<THostEditBuffer> {
public:
    THostEditBuffer(THostWorkspace& workspace, std::string fileName, std::string text,
                    SourceEncoding encoding = SourceEncoding::Utf8);

    std::string FileName() const override { return fileName_; }
    bool IsModified() const override { return modified_; }
    std::unique_ptr<IEditReader> CreateReader() override;
    std::unique_ptr<IEditWriter> CreateUndoableWriter() override;
    int ViewCount() const override { return static_cast<int>(views_.size()); }
    IEditView* View(int index) override;
    IEditView* TopView() override;
    IModule* Module() override;
    int AddNotifier(std::shared_ptr<IEditorNotifier> notifier) override {
        return notifiers_.Add(std::move(notifier));
    }
    void RemoveNotifier(int index) override { notifiers_.Remove(index); }
    // Buffers of files the user may not write open read-only.
    bool IsReadOnly() const override { return readOnly_; }
    void SetReadOnly(bool readOnly) override { readOnly_ = readOnly; }

    const std::string& Text() const { return text_; }
    SourceEncoding Encoding() const { return encoding_; }
    // Why saving would change bytes of the file that no edit touched (see DecodedText); saving
    // is refused while it is set.
    const std::string& LossReason() const { return lossReason_; }
    void SetLossReason(std::string reason) { lossReason_ = std::move(reason); }
    // Opens another view; editor notifiers hear of it.
    THostEditView& AddView();
    void SetTopView(int index);
    // Takes back the last writer's changes; answers false when there is nothing to undo.
    bool Undo();
    int UndoCount() const { return static_cast<int>(undo_.size()); }
    // Keeps at most `depth` changes to undo (at least the last one, which LastChanges answers):
    // a buffer that mirrors an editor's text needs none of its typing.
    void SetUndoDepth(size_t depth) { undoDepth_ = std::max<size_t>(depth, 1); }
    const std::vector<TTextChange>& LastChanges() const;
    // Replaces the whole text as one undoable change (reloading a file rewritten on disk).
    void ReplaceText(const std::string& text);
    // Replaces `length` bytes at byte `offset` in place, as one undoable change: a keystroke of
    // an editor that keeps its own copy of the text, without the copy of the whole text that a
    // writer makes. The range is clamped to the text and must not split a UTF-8 sequence.
    void ReplaceRange(size_t offset, size_t length, std::string_view text);

    // Used by the workspace.
    void SetFileName(std::string name) { fileName_ = std::move(name); }
    void SetModified(bool modified) { modified_ = modified; }
    void SetModule(THostModule* module) { module_ = module; }
    TNotifierList<IEditorNotifier>& Notifiers() { return notifiers_; }
    // Applies a writer's result: the new text and its changes.
    void ApplyWrite(std::string newText, std::vector<TTextChange> changes);

private:
    void KeepUndo(std::vector<TTextChange> changes);

    THostWorkspace& workspace_;
    std::string fileName_;
    std::string text_;
    SourceEncoding encoding_;
    std::string lossReason_;
    bool modified_ = false;
    bool readOnly_ = false;
    THostModule* module_ = nullptr;
    std::vector<std::unique_ptr<THostEditView>> views_;
    int topView_ = 0;
    TNotifierList<IEditorNotifier> notifiers_;
    std::vector<std::vector<TTextChange>> undo_;
    size_t undoDepth_ = SIZE_MAX;
};

} // namespace wf
