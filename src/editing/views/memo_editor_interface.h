#pragma once
// Editor views over the in-memory text control (memo) and its rich-text variant.
#include "editing/views/editor_interface.h"

namespace wf {

class TTextControl;
class TRichTextControl;

class TMemoEditorInterface : public TEditorInterface {
public:
    // Wraps, does not own, the control.
    explicit TMemoEditorInterface(TTextControl& memo);
    TTextControl& Memo() const { return memo_; }

    void CopyToClipboard() override;
    void CutToClipboard() override;
    void FocusEditor() override;
    void GetText(std::string& text) override;
    // Empty unless fromLine < line count and fromLine <= toLine; toLine is clamped to the list.
    void GetLineRange(int fromLine, int toLine, std::string& text) override;
    bool GetCursorPos(int& line, int& column) override;
    bool GetCaretScreenPos(TScreenPoint& point) override;
    bool GetSelection(TEditorBlock& block) override;
    void GetSelectedTextOrWord(std::string& text) override;
    bool HasFocus() override;
    void PasteFromClipboard() override;
    void SelectLines(int fromLine, int toLine) override;
    void SelectLinesAndScroll(int fromLine, int toLine, int topLine) override;
    void SetCursorPos(int line, int column) override;
    void SetTopLineAndCursor(int topLine, int line, int column) override;
    bool SelectBlock(const TEditorBlock& block) override;

    // The control's line list.
    virtual TStringList& Lines();

protected:
    // Offset of (line, column) with the column clamped to the line; lines outside count as empty.
    int OffsetOf(int line, int column) const;
    void OffsetToPos(int offset, int& line, int& column) const;

private:
    TTextControl& memo_;
};

class TRichEditEditorInterface : public TMemoEditorInterface {
public:
    explicit TRichEditEditorInterface(TRichTextControl& richEdit);
    TStringList& Lines() override;

private:
    TRichTextControl& richEdit_;
};

} // namespace wf
