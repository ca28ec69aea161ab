#pragma once
// The writer of one source buffer: a line list plus four line-level edit operations inside a
// nestable update bracket. The outermost bracket is one action of the system's own undo.
#include <functional>
#include <string>
#include <vector>

namespace wf {

class TStringList;

// `Count` lines at `Line` replaced by `Lines`.
struct TLineBlock {
    int Line = 0;
    int Count = 0;
    std::vector<std::string> Lines;
};

class TEditSynchronizer {
public:
    TEditSynchronizer() = default;
    virtual ~TEditSynchronizer() = default;
    TEditSynchronizer(const TEditSynchronizer&) = delete;
    TEditSynchronizer& operator=(const TEditSynchronizer&) = delete;

    // Opens one level; the outermost level starts one undo record and (re)loads the lines.
    virtual TStringList& BeginUpdate(bool force = false, bool textOnly = false) = 0;
    // Closes the bracket completely, whatever its depth.
    virtual void ResetUpdate() = 0;
    virtual bool CanUndoLastEdit() { return false; }
    // Host implementations write the buffer to its file and reload it.
    virtual void SaveAndReload() {}
    virtual void ClearUndo() {}
    virtual void DeleteLines(int line, int count) = 0;
    // Closes one level; the outermost close ends the action. Does nothing when idle.
    virtual void EndUpdate() = 0;
    // Reserved; true in every implementation.
    virtual bool ReservedQuery() { return true; }
    // The current lines; valid while the bracket is open.
    virtual TStringList& GetLines() = 0;
    virtual bool IsUpdating() = 0;
    // Inserts the lines, in order, in front of `line`.
    virtual void InsertLines(int line, const std::vector<std::string>& lines) = 0;
    virtual void InsertText(int line, int column, const std::string& text) = 0;
    virtual void SetText(const std::string& text) = 0;
    // Replaces the blocks, given in lines as they stand, sorted by line and not overlapping, as
    // one edit each from the bottom up would; writers that can do it in one pass over the text
    // do so.
    virtual void ReplaceBlocks(const std::vector<TLineBlock>& blocks);
    // Undoes the last action; cancels silently when that cannot be done.
    virtual void UndoLastEdit();
};

// Edits a plain line list in memory. Force and TextOnly are ignored.
class TStringsSynchronizer : public TEditSynchronizer {
public:
    using TChangeHandler = std::function<void(TStringsSynchronizer& sender)>;

    // Wraps, does not own, the list.
    explicit TStringsSynchronizer(TStringList& strings) : strings_(strings) {}
    ~TStringsSynchronizer() override;

    // Called when the outermost bracket opens and when it closes.
    void SetOnChange(TChangeHandler handler) { onChange_ = std::move(handler); }
    int UpdateCount() const { return updateCount_; }

    TStringList& BeginUpdate(bool force = false, bool textOnly = false) override;
    void ResetUpdate() override;
    void DeleteLines(int line, int count) override;
    void EndUpdate() override;
    TStringList& GetLines() override { return strings_; }
    bool IsUpdating() override { return updateCount_ > 0; }
    void InsertLines(int line, const std::vector<std::string>& lines) override;
    // `column` is a 1-based character index: the text goes in front of that character; a column
    // past the end of the line appends. A line at or past the end appends a new line; a negative
    // line does nothing.
    void InsertText(int line, int column, const std::string& text) override;
    void SetText(const std::string& text) override;
    void ReplaceBlocks(const std::vector<TLineBlock>& blocks) override;

private:
    void Changed();

    int updateCount_ = 0;
    TChangeHandler onChange_;
    TStringList& strings_;
};

} // namespace wf
