#pragma once
// The synchronizer over the host's edit buffers. The outermost bracket reads the current buffer
// into the line list and records the whole text, cursor and selection, so that the system's undo
// command can put them back as one action while nothing else has changed the module.
#include "editing/framework/string_list.h"
#include "editing/sync/edit_synchronizer.h"
#include "editing/sync/line_break_pool.h"
#include "ide/edit_buffer.h"

#include <functional>
#include <memory>
#include <string>

namespace wf {

class IHostServices;
class TBufferTextIndex;
class IModule;
class TUndoStateNotifier;

// What the system's undo command restores: the text before the action and the view around it.
class TEditorUndoState {
public:
    TEditorUndoState(std::string text, IEditBuffer& buffer);
    ~TEditorUndoState();
    TEditorUndoState(const TEditorUndoState&) = delete;
    TEditorUndoState& operator=(const TEditorUndoState&) = delete;

    const std::string& Text() const { return text_; }
    const std::string& FileName() const { return fileName_; }
    bool Complete() const { return complete_; }
    void SetComplete(bool complete) { complete_ = complete; }
    // False once the module was destroyed, renamed or changed after the action completed.
    bool CanUndo() const { return !fileName_.empty() && valid_; }
    // Puts the recorded top line and the cursor or selection back on the view.
    void RestoreView(IEditView& view) const;

private:
    friend class TUndoStateNotifier;
    void ModuleChanged(bool gone);

    std::string text_;
    bool complete_ = false;
    bool valid_ = true;
    int cursorColumn_ = 0;
    bool hasSelection_ = false;
    int cursorLine_ = 0;
    std::string fileName_;
    IModule* module_ = nullptr;
    std::shared_ptr<TUndoStateNotifier> notifier_;
    int notifierIndex_ = -1;
    TEditBlock selection_;
    int topLine_ = 0;
};

class TIDEEditSynchronizer : public TEditSynchronizer {
public:
    // Decides whether a file is written in a language the system can edit.
    using TLanguageTest = std::function<bool(const std::string& fileName)>;

    explicit TIDEEditSynchronizer(IHostServices& host, bool recordUndo = true);
    ~TIDEEditSynchronizer() override;

    void SetLanguageTest(TLanguageTest test) { languageTest_ = std::move(test); }
    void SetRecordUndo(bool record) { recordUndo_ = record; }
    // Answers the question whether a read-only buffer may be made writable; without one the
    // answer is no and the command ends quietly.
    void SetConfirm(std::function<bool(const std::string& question)> confirm) {
        confirm_ = std::move(confirm);
    }
    int UpdateCount() const { return updateCount_; }

    TStringList& BeginUpdate(bool force = false, bool textOnly = false) override;
    void ResetUpdate() override;
    bool CanUndoLastEdit() override;
    void SaveAndReload() override;
    void ClearUndo() override { undoState_.reset(); }
    void DeleteLines(int line, int count) override;
    void EndUpdate() override;
    TStringList& GetLines() override { return lines_; }
    bool IsUpdating() override { return updateCount_ > 0; }
    void InsertLines(int line, const std::vector<std::string>& lines) override;
    // `column` is a 0-based character index; a visible selection is replaced instead.
    void InsertText(int line, int column, const std::string& text) override;
    void SetText(const std::string& text) override;
    void ReplaceBlocks(const std::vector<TLineBlock>& blocks) override;
    void UndoLastEdit() override;

protected:
    // Runs once before the first edit of a bracket.
    virtual void Refresh() {}
    // The buffer held by the bracket, else the current one.
    virtual IEditBuffer* SourceEditor();
    // The host's buffer in front.
    virtual IEditBuffer* CurrentEditBuffer();
    // True when the parsed model no longer matches the buffer; editing is then refused.
    virtual bool ModelOutOfDate() { return false; }

private:
    // The source editor with a view, ready for an edit; aborts silently when there is none.
    IEditBuffer& PrepareEdit();
    void ReloadLines(IEditBuffer& buffer);
    // Keeps the breaks of the blocks' lines for the lines put back in the same bracket.
    void KeepLineBreaks(const TBufferTextIndex& index, const std::vector<TLineBlock>& blocks);

    IHostServices& host_;
    TStringList lines_;
    TLineBreakPool breakPool_;
    int updateCount_ = 0;
    IEditBuffer* buffer_ = nullptr;
    bool refreshPending_ = false;
    bool recordUndo_;
    std::unique_ptr<TEditorUndoState> undoState_;
    TLanguageTest languageTest_;
    std::function<bool(const std::string& question)> confirm_;
};

} // namespace wf
