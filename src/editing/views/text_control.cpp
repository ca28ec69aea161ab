/*
 * Implements the in-memory text control: lines live in a string list, while caret, selection and
 * scroll position are character offsets in which each line break counts two. Offsets are turned
 * into lines through a table of line starts that is rebuilt lazily when the list's version
 * changes, and the list's change handler clamps caret and selection into the new text. Selection
 * edits rebuild the whole text, splice in the replacement and set the lines again. Clipboard
 * operations go to the injected clipboard when there is one, else to a private string.
 */
#include "editing/views/text_control.h"

#include "common/text.h"
#include "common/utf8.h"
#include "ide/host_services.h"

#include <algorithm>

namespace wf {

namespace {
// Every line break counts as these two characters in all offsets and in the line-start table.
constexpr int kLineBreakLength = 2;
// Counts characters with utf8::Length rather than bytes, so offsets are in the same units that
// utf8::OffsetOfIndex turns back into byte positions.
int Chars(std::string_view s) {
    return static_cast<int>(utf8::Length(s));
}
} // namespace

TTextControl::TTextControl(IClipboard* clipboard) : clipboard_(clipboard) {
    // The handler runs when the list reports a change, also for edits made through Lines(), so
    // caret and selection cannot stay past the end of a shorter text.
    lines_.SetOnChange([this] {
        // Keep the caret and selection inside the new text.
        selStart_ = Clamp(selStart_);
        selEnd_ = Clamp(selEnd_);
        caret_ = Clamp(caret_);
    });
}

std::string TTextControl::Text() const {
    std::string text = lines_.Text();
    // The control's text has no line break after its last line.
    if (text.size() >= 2) text.resize(text.size() - 2);
    return text;
}

void TTextControl::SetText(std::string_view text) {
    lines_.SetText(text);
    // Resetting here discards the old positions entirely instead of keeping their clamped values.
    selStart_ = selEnd_ = caret_ = 0;
    topLine_ = 0;
}

const std::vector<int>& TTextControl::LineStarts() const {
    // The table is rebuilt only when the list's version differs from the one it was built for; the
    // initial UINT64_MAX forces the first build. Example: lines "ab" and "c" give starts {0, 4,
    // 7}.
    if (lineStartsVersion_ != lines_.Version()) {
        lineStarts_.assign(1, 0);
        for (int i = 0; i < lines_.Count(); ++i)
            lineStarts_.push_back(lineStarts_.back() + Chars(lines_[i]) + kLineBreakLength);
        lineStartsVersion_ = lines_.Version();
    }
    return lineStarts_;
}

int TTextControl::TextLength() const {
    // The last entry counts a break after the last line that the text lacks, so two are taken off:
    // {0, 4, 7} gives length 5. With no lines the table is {0} and the max keeps the length at 0.
    return std::max(LineStarts().back() - kLineBreakLength, 0);
}

int TTextControl::Clamp(int offset) const {
    return std::clamp(offset, 0, TextLength());
}

int TTextControl::LineIndex(int line) const {
    if (line < 0 || line >= std::max(lines_.Count(), 1)) return -1;
    return LineStarts()[static_cast<size_t>(line)];
}

int TTextControl::LineFromChar(int offset) const {
    // The first line whose next line starts after the offset.
    const std::vector<int>& starts = LineStarts();
    auto next = std::upper_bound(starts.begin() + 1, starts.end(), offset);
    if (next == starts.end()) return std::max(lines_.Count() - 1, 0);
    return static_cast<int>(next - starts.begin()) - 1;
}

int TTextControl::LineLength(int line) const {
    return line >= 0 && line < lines_.Count() ? Chars(lines_[line]) : 0;
}

void TTextControl::SetSel(int start, int end) {
    start = Clamp(start);
    end = Clamp(end);
    // The caret is set before ordering the ends, so a backwards selection keeps the caret at its
    // lower end.
    caret_ = end;
    selStart_ = std::min(start, end);
    selEnd_ = std::max(start, end);
}

std::string TTextControl::SelText() const {
    std::string text = Text();
    // Character offsets become byte positions in the joined text, where each character may take
    // several bytes.
    size_t from = utf8::OffsetOfIndex(text, static_cast<size_t>(selStart_));
    size_t to = utf8::OffsetOfIndex(text, static_cast<size_t>(selEnd_));
    return text.substr(from, to - from);
}

void TTextControl::SetSelText(std::string_view inserted) {
    std::string text = Text();
    size_t from = utf8::OffsetOfIndex(text, static_cast<size_t>(selStart_));
    size_t to = utf8::OffsetOfIndex(text, static_cast<size_t>(selEnd_));
    // Line breaks of any kind count as CR LF in the offsets.
    std::string normalized = JoinLines(SplitLines(inserted));
    // A trailing CR or LF is added back as CR LF so that the inserted text keeps its final line
    // break.
    if (!inserted.empty() && (inserted.back() == '\n' || inserted.back() == '\r'))
        normalized += kCrLf;
    // Worked out from the old selection start before the replace: start 3 and inserted "xy" put
    // the caret at 5.
    int caret = selStart_ + Chars(normalized);
    text.replace(from, to - from, normalized);
    int top = topLine_;
    lines_.SetText(text);
    // A text that ends in a line break has an empty last line in a control.
    if (!text.empty() && text.back() == '\n') lines_.Add("");
    topLine_ = top;
    selStart_ = selEnd_ = caret_ = Clamp(caret);
}

void TTextControl::ScrollLines(int delta) {
    // Keeps the top line between 0 and the last line; an empty list gives 0.
    topLine_ = std::clamp(topLine_ + delta, 0, std::max(lines_.Count() - 1, 0));
}

void TTextControl::ScrollCaret() {
    int line = LineFromChar(caret_);
    int visible = std::max(metrics_.VisibleLines(), 1);
    if (line < topLine_)
        topLine_ = line;
    else if (line >= topLine_ + visible)
        topLine_ = line - visible + 1;
}

void TTextControl::SetFocus() {
    // A control that cannot take focus ignores the request.
    if (canFocus_) focused_ = true;
}

std::string TTextControl::ClipboardText() const {
    return clipboard_ ? clipboard_->Text() : ownClipboard_;
}

void TTextControl::SetClipboardText(std::string text) {
    if (clipboard_)
        clipboard_->SetText(std::move(text));
    else
        ownClipboard_ = std::move(text);
}

void TTextControl::CopyToClipboard() {
    // An empty selection leaves the clipboard as it was.
    if (SelLength() > 0) SetClipboardText(SelText());
}

void TTextControl::CutToClipboard() {
    // An empty selection neither touches the clipboard nor deletes anything.
    if (SelLength() == 0) return;
    SetClipboardText(SelText());
    SetSelText("");
}

void TTextControl::PasteFromClipboard() {
    // Replaces the selection even when the clipboard text is empty, which then just deletes the
    // selection.
    SetSelText(ClipboardText());
}

} // namespace wf
