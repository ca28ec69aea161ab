#pragma once
// Byte offsets of the lines of a buffer's UTF-8 text, for converting line and character
// positions into the offsets that edit writers take. Line breaks may be CR LF, LF or CR.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

class TBufferTextIndex {
public:
    explicit TBufferTextIndex(std::string_view text);

    // Lines as a view counts them: a text that ends in a line break has an empty last line.
    int LineCount() const { return static_cast<int>(starts_.size()); }
    // Byte offset of the first character of `line`; -1 for a line outside the text.
    int64_t LineStart(int line) const;
    // Byte offset of (line, character index); the index is clamped to the line's text.
    // -1 for a line outside the text.
    int64_t Offset(int line, int charIndex) const;
    std::string_view LineText(int line) const;
    // The line break the text uses most naturally: its first one, CR LF when it has none.
    std::string_view LineBreak() const { return lineBreak_; }
    // The break that ends `line` as it stands (empty for the last line); whether every line
    // break of the text is the same.
    std::string_view LineBreakOf(int line) const;
    bool UniformBreaks() const { return uniformBreaks_; }

private:
    std::string_view text_;
    std::vector<int64_t> starts_;
    std::vector<int64_t> ends_; // end of each line's text, before its line break
    std::string_view lineBreak_ = "\r\n";
    bool uniformBreaks_ = true;
};

} // namespace wf
