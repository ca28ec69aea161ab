#pragma once
// Line readers over source text. Lines are handed out as views that stay valid for as long as the
// stream keeps its text (until SetText or destruction).
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
class TTextString : public TTextStream {
public:
    TTextString() = default;
    explicit TTextString(std::string text);
    static std::unique_ptr<TTextString> Borrow(std::string_view text);

    std::string GetText() const override;
    bool IrregularLineBreaks() const override { return irregular_; }
    int GetLineNr() const override { return lineNr_; }
    void SetText(std::string text) override;
    bool Eof() const override { return pos_ >= end_; }
    std::string_view ReadLine() override;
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

} // namespace wf
