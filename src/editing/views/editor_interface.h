#pragma once
// The view of one editor as the editing engine sees it: text, line ranges, cursor, selection,
// scrolling, clipboard and focus. Lines are 0-based, columns 0-based character offsets.
// The base class answers "nothing" everywhere; each implementation fills in what its editor can.
#include <string>

namespace wf {

class TStringList;

// A block of text: start column, start line, end column, end line; the end is exclusive.
struct TEditorBlock {
    int StartColumn = 0;
    int StartLine = 0;
    int EndColumn = 0;
    int EndLine = 0;
    friend bool operator==(const TEditorBlock&, const TEditorBlock&) = default;
};

// The editor font; the two extra values are filled by host implementations.
struct TEditorFont {
    std::string Name;
    int Size = 0;
    int Extra1 = 0;
    int Extra2 = 0;
};

struct TScreenPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TScreenPoint&, const TScreenPoint&) = default;
};

class TEditorInterface {
public:
    // Wraps, does not own, the editor object.
    explicit TEditorInterface(void* editor = nullptr) : editor_(editor) {}
    virtual ~TEditorInterface() = default;
    TEditorInterface(const TEditorInterface&) = delete;
    TEditorInterface& operator=(const TEditorInterface&) = delete;

    void* Editor() const { return editor_; }

    // Reserved for host implementations.
    virtual void Reserved1() {}
    virtual void CopyToClipboard() {}
    virtual void CutToClipboard() {}
    // Sets numbered bookmark 0..9; other indexes are ignored.
    virtual void SetBookmark(int line, int column, int index) {}
    virtual void FocusEditor() {}
    virtual void GetText(std::string& text) { text.clear(); }
    // Lines fromLine..toLine inclusive, each followed by CR LF.
    virtual void GetLineRange(int fromLine, int toLine, std::string& text) { text.clear(); }
    virtual bool GetCursorPos(int& line, int& column) { return false; }
    // The screen point just below the caret, for pop-ups.
    virtual bool GetCaretScreenPos(TScreenPoint& point) { return false; }
    virtual bool GetEditorFont(TEditorFont& font) { return false; }
    virtual bool GetViewCursorPos(int& line, int& column) { return GetCursorPos(line, column); }
    // False when nothing is selected.
    virtual bool GetSelection(TEditorBlock& block) { return false; }
    // The selected text, else the identifier at the cursor.
    virtual void GetSelectedTextOrWord(std::string& text) { text.clear(); }
    virtual bool GetViewCursorPos2(int& line, int& column) { return GetCursorPos(line, column); }
    virtual bool GetViewSelection(TEditorBlock& block) { return GetSelection(block); }
    virtual bool IsCursorPastLineEnd() { return false; }
    virtual bool HasFocus() { return false; }
    // Scrolls so that the cursor line becomes the fourth visible line; the cursor stays.
    virtual void RevealCursor();
    virtual void GetFileName(std::string& name) { name.clear(); }
    // Shows the file, loading it when no buffer holds it; true when it is shown.
    virtual bool OpenFileInEditor(const std::string& fileName) { return false; }
    virtual void PasteFromClipboard() {}
    // Reserved for host implementations.
    virtual void Reserved2(int line) {}
    virtual void SelectLines(int fromLine, int toLine) {}
    virtual void SelectLinesAndScroll(int fromLine, int toLine, int topLine) {}
    virtual void SetCursorPos(int line, int column) {}
    virtual void SetTopLineAndCursor(int topLine, int line, int column) {}
    virtual bool SelectBlock(const TEditorBlock& block) { return false; }
    virtual void SetViewCursorPos(int line, int column) { SetCursorPos(line, column); }
    virtual void SetViewTopLineAndCursor(int topLine, int line, int column) {
        SetTopLineAndCursor(topLine, line, column);
    }
    virtual bool SelectViewBlock(const TEditorBlock& block) { return SelectBlock(block); }
    // FocusEditor, then bring the editor's window to the front.
    virtual void ActivateEditor() { FocusEditor(); }

private:
    void* editor_;
};

// A view over a plain line list: text and line ranges only; no cursor, no selection.
class TStringsEditorInterface : public TEditorInterface {
public:
    explicit TStringsEditorInterface(TStringList& strings);
    TStringList& Strings() const { return strings_; }

    void GetText(std::string& text) override;
    // Lines fromLine..toLine without clamping; callers pass a range inside the list.
    void GetLineRange(int fromLine, int toLine, std::string& text) override;

private:
    TStringList& strings_;
};

} // namespace wf
