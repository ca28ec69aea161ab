/*
 * Implements the two line readers. TTextString scans one string that it either owns or borrows,
 * and it rewrites line breaks only when the whole text is asked for. TStringsText hands out the
 * lines of a caller's vector by index and refuses every change. Each reader saves its read
 * position as one size_t so that look-ahead can be undone.
 */
#include "engine/tokens/text_stream.h"

#include "common/exceptions.h"

#include <cstring>

namespace wf {

void TTextStream::Write(std::string_view) {
    throw EVlmToolsException("Stream is read-only");
}
void TTextStream::WriteLine(std::string_view) {
    throw EVlmToolsException("Stream is read-only");
}

// The view points into owned_, so the text lives as long as the object or until the next SetText,
// Write or WriteLine.
TTextString::TTextString(std::string text) : owned_(std::move(text)) {
    Adopt();
}

// owned_ stays empty; every line handed out points into the caller's buffer.
std::unique_ptr<TTextString> TTextString::Borrow(std::string_view text) {
    auto s = std::make_unique<TTextString>();
    s->text_ = text;
    s->Reset();
    return s;
}

void TTextString::Adopt() {
    text_ = owned_;
    Reset();
}

void TTextString::Reset() {
    pos_ = 0;
    lineNr_ = 0;
    end_ = text_.size();
    // A NUL ends the text only at its very end.
    while (end_ > 0 && text_[end_ - 1] == '\0') --end_;
}

// Rewrites every lone CR, lone LF and CR LF as CR LF, so "a\nb\rc" comes back as "a\r\nb\r\nc";
// bytes past end_ are left out.
std::string TTextString::GetText() const {
    std::string out;
    out.reserve(text_.size());
    size_t start = 0;
    for (size_t i = 0; i < end_; ++i) {
        char c = text_[i];
        if (c == '\r' || c == '\n') {
            out.append(text_.substr(start, i - start));
            out += "\r\n";
            if (c == '\r' && i + 1 < end_ && text_[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    out.append(text_.substr(start, end_ - start));
    return out;
}

void TTextString::SetText(std::string text) {
    owned_ = std::move(text);
    // The new text has not been read yet, so no irregular break has been seen in it.
    irregular_ = false;
    Adopt();
}

// Turns even borrowed text into an owned copy with the appended text; Adopt sets the read position
// back to the start.
void TTextString::Write(std::string_view s) {
    owned_.assign(text_);
    owned_.append(s);
    Adopt();
}

void TTextString::WriteLine(std::string_view s) {
    owned_.assign(text_);
    owned_.append(s);
    owned_ += "\r\n";
    Adopt();
}

size_t TTextString::SavePosition() const {
    return pos_ | (static_cast<size_t>(lineNr_) << 40);
}

void TTextString::RestorePosition(size_t pos) {
    pos_ = pos & ((size_t{1} << 40) - 1);
    lineNr_ = static_cast<int>(pos >> 40);
}

// Joins with CR LF and adds no break after the last line; an empty list gives an empty string.
std::string TStringsText::GetText() const {
    std::string out;
    for (size_t i = 0; i < lines_->size(); ++i) {
        if (i) out += "\r\n";
        out += (*lines_)[i];
    }
    return out;
}

void TStringsText::SetText(std::string) {
    throw EVlmToolsException("Stream is read-only");
}

std::string_view TStringsText::ReadLine() {
    if (Eof()) throw EVlmToolsException("Read beyond end of text");
    // The view points into the caller's vector and stays valid only while that string is
    // unchanged.
    return (*lines_)[static_cast<size_t>(index_++)];
}

void TStringsText::Write(std::string_view) {
    throw EVlmToolsException("Stream is read-only");
}
void TStringsText::WriteLine(std::string_view) {
    throw EVlmToolsException("Stream is read-only");
}

// With 10 lines, -3 moves to 0 and 12 moves to 10, where Eof is true.
void TStringsText::Seek(int index) {
    int count = static_cast<int>(lines_->size());
    index_ = index < 0 ? 0 : (index > count ? count : index);
}

} // namespace wf
