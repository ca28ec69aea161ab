/*
 * Splits a UTF-8 text into lines once, recording for each line the byte offset where it starts and
 * where its text ends before the break, plus the first break seen and whether all breaks match.
 * The index holds a view, so the text it was built from must outlive it.
 */
#include "editing/sync/buffer_text_index.h"

#include "common/utf8.h"

namespace wf {

TBufferTextIndex::TBufferTextIndex(std::string_view text) : text_(text) {
    starts_.push_back(0);
    bool breakSeen = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\r' && c != '\n') continue;
        // A CR followed by LF is one break of two bytes; a lone CR or LF is one byte. For
        // "a\r\nb\nc" the starts are 0, 3, 5 and the ends 1, 4, 6, and the LF after "b" clears
        // uniformBreaks_.
        size_t len = (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        if (!breakSeen) {
            lineBreak_ = text.substr(i, len);
            breakSeen = true;
        } else if (uniformBreaks_ && text.substr(i, len) != lineBreak_) {
            uniformBreaks_ = false;
        }
        ends_.push_back(static_cast<int64_t>(i));
        i += len - 1;
        starts_.push_back(static_cast<int64_t>(i + 1));
    }
    ends_.push_back(static_cast<int64_t>(text.size()));
}

int64_t TBufferTextIndex::LineStart(int line) const {
    return line >= 0 && line < LineCount() ? starts_[static_cast<size_t>(line)] : -1;
}

std::string_view TBufferTextIndex::LineText(int line) const {
    if (line < 0 || line >= LineCount()) return {};
    auto i = static_cast<size_t>(line);
    return text_.substr(static_cast<size_t>(starts_[i]),
                        static_cast<size_t>(ends_[i] - starts_[i]));
}

std::string_view TBufferTextIndex::LineBreakOf(int line) const {
    if (line < 0 || line + 1 >= LineCount()) return {};
    auto i = static_cast<size_t>(line);
    return text_.substr(static_cast<size_t>(ends_[i]),
                        static_cast<size_t>(starts_[i + 1] - ends_[i]));
}

int64_t TBufferTextIndex::Offset(int line, int charIndex) const {
    int64_t start = LineStart(line);
    if (start < 0) return -1;
    if (charIndex <= 0) return start;
    return start + static_cast<int64_t>(
                       utf8::OffsetOfIndex(LineText(line), static_cast<size_t>(charIndex)));
}

} // namespace wf
