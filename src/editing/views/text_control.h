#pragma once
// An in-memory multi-line text control: the stand-in for a memo widget in dialogs and tests.
// It keeps lines, a caret with a selection (character offsets into the text, where every line
// break counts two characters, CR and LF), a vertical scroll position, focus, a clipboard and the
// metrics that place the caret on the screen.
#include "editing/framework/string_list.h"

#include <string>
#include <vector>

namespace wf {

class IClipboard;

struct TTextControlMetrics {
    int ScreenLeft = 0, ScreenTop = 0; // screen position of the client area's corner
    int ClientWidth = 640, ClientHeight = 480;
    int CharWidth = 8;
    int FontHeight = 14, ExternalLeading = 2; // a line is FontHeight + ExternalLeading high
    int VisibleLines() const { return ClientHeight / (FontHeight + ExternalLeading); }
};

class TTextControl {
public:
    // `clipboard` is not owned; without one the control keeps a clipboard of its own.
    explicit TTextControl(IClipboard* clipboard = nullptr);
    virtual ~TTextControl() = default;
    TTextControl(const TTextControl&) = delete;
    TTextControl& operator=(const TTextControl&) = delete;

    virtual TStringList& Lines() { return lines_; }
    std::string Text() const;
    void SetText(std::string_view text);

    // --- Caret and selection, as character offsets.
    int SelStart() const { return selStart_; }
    int SelLength() const { return selEnd_ - selStart_; }
    // Selects from `start` to `end` (the caret goes to `end`); offsets are clamped to the text.
    void SetSel(int start, int end);
    int CaretPos() const { return caret_; }
    std::string SelText() const;
    // Replaces the selection with `text` and puts the caret after it.
    void SetSelText(std::string_view text);

    // --- Offsets and lines.
    int TextLength() const;
    // Offset of the first character of `line`; -1 for a line outside the text.
    int LineIndex(int line) const;
    // The line that holds `offset` (the last line for offsets past the end).
    int LineFromChar(int offset) const;
    int LineLength(int line) const;

    // --- Scrolling.
    int TopLine() const { return topLine_; }
    void ScrollLines(int delta);
    // Scrolls the least so that the caret line is visible.
    void ScrollCaret();

    // --- Focus and clipboard.
    bool CanFocus() const { return canFocus_; }
    void SetCanFocus(bool can) { canFocus_ = can; }
    bool Focused() const { return focused_; }
    void SetFocus();
    void KillFocus() { focused_ = false; }
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    std::string ClipboardText() const;

    TTextControlMetrics& Metrics() { return metrics_; }
    const TTextControlMetrics& Metrics() const { return metrics_; }

private:
    void SetClipboardText(std::string text);
    int Clamp(int offset) const;
    // Character offsets of the line starts, and the text length after them; recomputed once
    // after each change of the lines instead of on every question.
    const std::vector<int>& LineStarts() const;

    TStringList lines_;
    mutable std::vector<int> lineStarts_;
    mutable uint64_t lineStartsVersion_ = UINT64_MAX;
    int selStart_ = 0, selEnd_ = 0, caret_ = 0;
    int topLine_ = 0;
    bool canFocus_ = true, focused_ = false;
    IClipboard* clipboard_;
    std::string ownClipboard_;
    TTextControlMetrics metrics_;
};

// The rich-text variant: the same text behaviour; kept apart so that views can tell them apart.
class TRichTextControl : public TTextControl {
public:
    using TTextControl::TTextControl;
};

} // namespace wf
