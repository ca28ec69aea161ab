#pragma once
// The language-neutral module editor: binds a parsed module to an editor view and a buffer
// writer, brackets every command step, offers the line-level primitives that commands are built
// from, and keeps every recorded line (the model's, the line markers', the edit result's) in step
// while lines come and go.
#include "editing/framework/edit_result.h"
#include "editing/framework/string_list.h"
#include "editing/sync/edit_synchronizer.h"
#include "engine/model/model_types.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace wf {

class TCodeItem;
class TModuleItem;
class TEditorInterface;
class TEditSynchronizer;
class TModuleEditorOptions;
class TModuleEditor;

// A tracked line number that the editor shifts with every insertion and deletion.
class TLineMarker {
public:
    explicit TLineMarker(int line) : line_(line) {}
    int Line() const { return line_; }
    void SetLine(int line) { line_ = line; }

private:
    friend class TModuleEditor;
    int line_;
};

class TModuleEditor {
public:
    using TModuleFunc = std::function<TModuleItem*()>;

    // `view` and `synchronizer` are not owned; the module may be null for text-only commands.
    TModuleEditor(TModuleItem* module, TEditSynchronizer& synchronizer,
                  TEditorInterface* view = nullptr);
    virtual ~TModuleEditor();
    TModuleEditor(const TModuleEditor&) = delete;
    TModuleEditor& operator=(const TModuleEditor&) = delete;

    // The value for "shift nothing of the model" where an item is expected.
    static const TCodeItem* NoItem();

    // --- Virtual operations
    virtual void UpdateModuleFileName();
    virtual void CheckCanDelete(const TCodeItem* item);
    // Width of the line's leading white space, tabs advancing to multiples of BlockIndention.
    virtual int GetLineIndent(int line);
    virtual int GetItemIndent(const TCodeItem& item);
    virtual TCodeItem* CreateNavigator() { return nullptr; }
    virtual void LanguageHook5() {}
    virtual void LanguageHook6() {}
    virtual void CheckCanMove(const TCodeItem* item, const TCodeItem* target);
    // The innermost item at the view's cursor line; cancels silently without a cursor.
    virtual TCodeItem* GetEntityAtCursor();
    virtual TCodeItem* LanguageHook9() { return nullptr; }
    virtual bool FindDeclaration(const std::string& name, TCodeItemKind kind, TCodeItem*& item);
    [[noreturn]] virtual void NotImplemented(const std::string& feature);
    virtual TCodeItemKinds NotMovableKinds() const;

    // --- Command steps
    // Opens a step: checks the language (unless forced or text-only) and opens a bracket.
    void BeginEdit(bool force = false, bool textOnly = false);
    // Closes a step and re-reads the lines.
    void EndEdit();
    // Runs `step` between BeginEdit and EndEdit; the step closes whatever happens.
    template <class F> void InEdit(F&& step) {
        BeginEdit();
        try {
            step();
        } catch (...) {
            EndEdit();
            throw;
        }
        EndEdit();
    }
    bool WasUpdating() const { return wasUpdating_; }
    int EditDepth() const { return editDepth_; }

    // --- Line primitives
    bool GetLine(int line, std::string& text) const;
    void DeleteLines(const TCodeItem* item, int line, int count);
    // Replaces `count` lines at `line` with the scratch lines, moving the cursor out of a replaced
    // block and shifting everything below by the difference (except `item`).
    void ReplaceLines(const TCodeItem* item, int line, bool normalizeTabs, int count);
    void InsertScratch(const TCodeItem* item, int line, bool normalizeTabs) {
        ReplaceLines(item, line, normalizeTabs, 0);
    }
    void LinesInserted(const TCodeItem* item, int line, int count);
    void LinesDeleted(const TCodeItem* item, int line, int count);

    // --- Batches
    // Between BeginBatch and EndBatch, line edits are recorded against the lines as they stood
    // when the batch began and applied together when it ends: the buffer is rewritten once and
    // the recorded lines (the model's, the markers', the edit result's) move in one pass, so that
    // a command that edits many places of a large unit costs one pass instead of one per edit.
    // The steps inside read the lines and the model as they were, so they must edit blocks that
    // do not overlap and read only lines that no other step of the batch changes (sorting class
    // after class does). With a view the edits apply at once: the cursor follows each of them.
    void BeginBatch();
    void EndBatch();
    // Whether an edit of the open batch touches a line of first..last: a step that would read or
    // edit them must see the batch applied first (FlushBatch).
    bool BatchTouches(int first, int last) const;
    // Applies what the batch recorded so far and goes on recording.
    void FlushBatch();
    bool Batching() const { return batch_ != nullptr; }

    TLineMarker* AddLineMarker(int line);
    void RemoveLineMarker(TLineMarker* marker);

    // --- Commands
    // Inserts each item's text at the item's line, bottom to top, indented like the line found
    // there, and records the lines as member lines.
    void InsertItemsText(std::vector<TCodeItem*> items,
                         const std::function<std::string(const TCodeItem&)>& textOf);
    // On the view's selected lines (the cursor line when nothing is selected).
    void DuplicateLines();
    void ReverseLines();
    // On lines [startLine, endLine].
    void DuplicateLines(int startLine, int endLine);
    void ReverseLines(int startLine, int endLine);

    // --- Access
    TStringList* Lines() const { return lines_; }
    TEditorInterface* View() const { return view_; }
    TEditResult& EditResult() { return *editResult_; }
    TStringList& Scratch() { return scratch_; }
    TModuleItem* Module() const { return moduleFunc_ ? moduleFunc_() : module_; }
    void SetModuleFunc(TModuleFunc func) { moduleFunc_ = std::move(func); }
    TModuleEditorOptions& Options() const { return *options_; }
    TEditSynchronizer& Synchronizer() const { return synchronizer_; }
    const std::vector<TCodeItem*>& GetItems() { return editResult_->Members(); }
    const std::string& ModuleFileName() const { return moduleFileName_; }
    int LineMarkerCount() const { return static_cast<int>(markers_.size()); }

protected:
    // Synchronizes the declarations with the host; nothing in the base.
    virtual void SyncDeclarationsWithIDE() {}

private:
    // Start and end lines of the selection, or of the cursor line when nothing is selected; a
    // selection that ends at column 0 of a later line leaves that line out.
    void SelectedLines(int& startLine, int& endLine);

    // Records an edit of a batch: `count` lines at `line` replaced by `inserted`.
    void RecordBatchEdit(const TCodeItem* item, int line, int count,
                         std::vector<std::string> inserted);

    struct TBatch {
        std::vector<TLineBlock> Blocks;
        std::vector<TLineShifts::TShift> Shifts;      // of every recorded line
        std::vector<TLineShifts::TShift> ModelShifts; // of the model's lines
        std::map<int, int> Touched;                   // first and last line of each block
    };
    void ApplyBatch(std::unique_ptr<TBatch> batch);

    TStringList* lines_ = nullptr;
    int batchDepth_ = 0;
    std::unique_ptr<TBatch> batch_;
    TEditorInterface* view_;
    std::unique_ptr<TEditResult> editResult_;
    TStringList scratch_;
    std::vector<std::unique_ptr<TLineMarker>> markers_;
    TModuleItem* module_;
    TModuleFunc moduleFunc_;
    TModuleEditorOptions* options_;
    TEditSynchronizer& synchronizer_;
    bool wasUpdating_ = false;
    int editDepth_ = 0;
    std::string moduleFileName_;
};

// One command on a module editor: resets the edit result, opens an outer bracket so that all its
// steps are one undo action, and on failure closes every bracket the command left open (the
// partial edits stay, as part of the same action).
class TEditCommand {
public:
    explicit TEditCommand(TModuleEditor& editor, bool force = false, bool textOnly = false);
    ~TEditCommand();
    TEditCommand(const TEditCommand&) = delete;
    TEditCommand& operator=(const TEditCommand&) = delete;

private:
    TModuleEditor& editor_;
    int depth_;
    int uncaught_;
};

// Which languages have a source editor, and how to make one.
class TModuleEditorRegistry {
public:
    using TFactory = std::function<std::unique_ptr<TModuleEditor>(
        TModuleItem* module, TEditSynchronizer& synchronizer, TEditorInterface* view)>;
    static void Register(TSourceLanguageKind kind, TFactory factory);
    static void Unregister(TSourceLanguageKind kind);
    static bool HasEditor(TSourceLanguageKind kind);
    // Null when the language has no editor.
    static std::unique_ptr<TModuleEditor>
    Create(TModuleItem& module, TEditSynchronizer& synchronizer, TEditorInterface* view);
};

} // namespace wf
