#pragma once
// Line readers over source text. Lines are handed out as views that stay valid for as long as the
// stream keeps its text (until SetText or destruction).
#include "common/exceptions.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace wf {

class TTextStream {
public:
    virtual ~TTextStream() = default;
    // Whole text, lines joined by CR LF.
    virtual std::string GetText() const = 0;
    // True when the text had lone CR or lone LF line breaks.
    virtual bool IrregularLineBreaks() const { return false; }
    // Number of lines read so far.
    virtual int GetLineNr() const = 0;
    virtual void SetText(std::string text) = 0;
    virtual bool Eof() const = 0;
    // Reads the next line without its break. Reading past the end raises EVlmToolsException.
    virtual std::string_view ReadLine() = 0;
    virtual void Reset() = 0;
    virtual void Write(std::string_view s);
    virtual void WriteLine(std::string_view s);
    // An encoding the stream could not read (the explorer reports it).
    virtual bool UnsupportedEncoding() const { return false; }

    // Opaque read position, for look-ahead that must be undone.
    virtual size_t SavePosition() const = 0;
    virtual void RestorePosition(size_t pos) = 0;
};

// One string read line by line. The text is either owned or borrowed (the caller keeps it alive).
class TTextString final : public TTextStream {
public:
    TTextString() = default;
    explicit TTextString(std::string text);
    static std::unique_ptr<TTextString> Borrow(std::string_view text);

    std::string GetText() const override;
    bool IrregularLineBreaks() const override { return irregular_; }
    int GetLineNr() const override { return lineNr_; }
    void SetText(std::string text) override;
    bool Eof() const override { return pos_ >= end_; }
    std::string_view ReadLine() override { return NextLine(); }
    // ReadLine without the virtual call, for the tokenizer's line loop.
    inline std::string_view NextLine();
    // Whether the line read last holds only ASCII: found in the same pass as its end, so that
    // the tokenizer need not scan it again to convert columns.
    bool LastLineAscii() const { return lastLineAscii_; }
    // How many bytes from `p` on (a position inside the text) may be read: to the text's end,
    // past the line that holds `p`. Lets a scan of a line stop at the byte after it instead of
    // checking for the line's end at every byte.
    size_t ReadableFrom(const char* p) const {
        return static_cast<size_t>(text_.data() + text_.size() - p);
    }
    void Reset() override;
    void Write(std::string_view s) override;
    void WriteLine(std::string_view s) override;
    size_t SavePosition() const override;
    void RestorePosition(size_t pos) override;

    std::string_view Text() const { return text_; }
    // Byte offset of the next unread character.
    size_t ReadOffset() const { return pos_; }

private:
    void Adopt();

    std::string owned_;
    std::string_view text_;
    size_t pos_ = 0;
    size_t end_ = 0; // text end without trailing NULs
    int lineNr_ = 0;
    bool irregular_ = false;
    bool lastLineAscii_ = true;
};

// The lines of a string list, read by index. Read-only: writing raises.
class TStringsText : public TTextStream {
public:
    explicit TStringsText(const std::vector<std::string>* lines) : lines_(lines) {}

    std::string GetText() const override;
    int GetLineNr() const override { return index_; }
    void SetText(std::string text) override;
    bool Eof() const override { return index_ >= static_cast<int>(lines_->size()); }
    std::string_view ReadLine() override;
    void Reset() override { index_ = 0; }
    void Write(std::string_view s) override;
    void WriteLine(std::string_view s) override;
    size_t SavePosition() const override { return static_cast<size_t>(index_); }
    void RestorePosition(size_t pos) override { index_ = static_cast<int>(pos); }

    // Moves to a line index, clamped to 0..Count.
    void Seek(int index);
    const std::vector<std::string>& Lines() const { return *lines_; }

private:
    const std::vector<std::string>* lines_;
    int index_ = 0;
};

namespace text_stream_detail {

// The offset of the first CR or LF in [p, p + n), or n; `ascii` tells whether the bytes before it
// are all ASCII. One pass, sixteen bytes at a time where the processor allows.
inline size_t FindLineBreak(const char* p, size_t n, bool& ascii) {
    size_t i = 0;
    unsigned high = 0;
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const unsigned breaks = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
        const unsigned top = static_cast<unsigned>(_mm_movemask_epi8(v));
        if (breaks) {
            const unsigned at = static_cast<unsigned>(__builtin_ctz(breaks));
            ascii = (high | (top & ((1u << at) - 1))) == 0;
            return i + at;
        }
        high |= top;
    }
#endif
    for (; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c == '\r' || c == '\n') break;
        high |= c & 0x80u;
    }
    ascii = high == 0;
    return i;
}

} // namespace text_stream_detail

inline std::string_view TTextString::NextLine() {
    if (pos_ >= end_) throw EVlmToolsException("Read beyond end of text");
    const char* start = text_.data() + pos_;
    const size_t avail = end_ - pos_;
    const size_t len = text_stream_detail::FindLineBreak(start, avail, lastLineAscii_);
    const std::string_view line(start, len);
    if (len == avail) {
        pos_ += len;
    } else if (start[len] == '\r' && len + 1 < avail && start[len + 1] == '\n') {
        pos_ += len + 2;
    } else {
        // A lone CR or LF: a line break all the same.
        irregular_ = true;
        pos_ += len + 1;
    }
    ++lineNr_;
    return line;
}

} // namespace wf
