#pragma once
// The tokenizer base: pulls lines from a text stream and hands out one token at a time.
// Token text and the current line are views into the loaded text wherever possible, so reading a
// token costs no copy; only multi-line tokens are assembled in a buffer.
#include "engine/tokens/text_stream.h"
#include "engine/tokens/token_kinds.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

class TVlmBaseTokenizer {
public:
    using TBlankLineEvent = std::function<void(TVlmBaseTokenizer&)>;

    explicit TVlmBaseTokenizer(std::unique_ptr<TTextStream> stream);
    virtual ~TVlmBaseTokenizer();
    TVlmBaseTokenizer(const TVlmBaseTokenizer&) = delete;
    TVlmBaseTokenizer& operator=(const TVlmBaseTokenizer&) = delete;

    // --- Reading
    TTokenKind NextToken();
    bool NextIsIdent() { return NextToken() == ttIdent; }
    bool NextIsSymbol(std::string_view s) { return NextToken() == ttSymbol && token_ == s; }
    bool TokenIs(std::string_view s) const { return tokenKind_ == ttSymbol && token_ == s; }
    // Reads an identifier and any ".ident" continuations; the token after the name is current.
    bool ReadDottedIdent(std::string& s);

    // --- Current state
    TTextStream& Stream() { return *stream_; }
    std::string_view Line() const { return line_; }
    // 1-based column (in characters) of the next character to scan.
    int Col() const { return CharColumn(pos_); }
    std::string_view Token() const { return token_; }
    TTokenKind TokenKind() const { return tokenKind_; }
    // 1-based number of the current line: the number of lines read from the stream (kept in
    // step with it after every read, so that asking costs no call).
    int LineNr() const { return lineNr_; }
    // Column where the current (single-line) token began.
    int TokenStartCol() const { return CharColumn(tokenStart_); }
    // Line on which the current token began (differs from LineNr for multi-line tokens).
    int TokenStartLine() const { return tokenStartLine_; }
    // 1-based character offset of Col in the whole text (TTextString streams only).
    int TextOffset() const;
    // Byte offset of Col within the current line, and of the token start.
    size_t BytePos() const { return pos_; }
    size_t TokenStartBytePos() const { return tokenStart_; }
    bool AtLineEnd() const { return pos_ >= line_.size(); }

    uint8_t NumberFormat() const { return numberFormat_; }
    uint8_t NumberType() const { return numberType_; }

    // --- Options
    TTokenKinds IgnoreSet() const { return ignoreSet_; }
    void SetIgnoreSet(TTokenKinds set) {
        ignoreSet_ = set;
        skipSet_ = set & 0xFEFE; // never skip the end of the text or invalid tokens
    }
    bool ReportNumbers = false;
    bool AcceptInvalid = false;
    bool RaiseAtEnd = false;
    bool TrackComments = false;
    bool DoubleQuoteStrings = false;
    bool AmpersandIdents = false;
    uint8_t CommentTextMode = ctmDelimiterOnly;
    TBlankLineEvent OnBlankLine;

    // --- Comment record (kept while TrackComments is on)
    uint8_t LastCommentStyle() const { return lastCommentStyle_; }
    bool CommentFirstOnLine() const { return commentFirstOnLine_; }
    int CommentLineNr() const { return commentLineNr_; }
    int CommentCol() const;

    // --- Positioning
    void SetText(std::string text);
    void GotoLine(int lineNr, int col, bool skipBlanks);
    void SetColumn(int col);
    void SkipWhite();

    // --- Marking: recording the text consumed since Mark
    void Mark();
    bool Marking() const { return marking_; }
    void EndMark(std::string& s);
    // Ends marking and returns the consumed text normalised to one line (see NormalizeMarkedText).
    void GetMarkedText(bool includeCurrent, std::string& s);
    std::string GetMarkedText(bool includeCurrent) {
        std::string s;
        GetMarkedText(includeCurrent, s);
        return s;
    }
    bool MultiLineLiteral() const { return multiLineLiteral_; }

    // Every line loses its leading and trailing blanks, blank lines vanish, the rest is joined
    // with one blank.
    static std::string NormalizeMarkedText(std::string_view text);
    // The same into `out`, whose buffer is reused; `text` must not lie inside it.
    static void NormalizeMarkedText(std::string_view text, std::string& out);

protected:
    virtual void Initialize() {}
    // Scans one token starting at pos_, which points at a character above 32. Sets token_,
    // tokenKind_ and pos_.
    virtual void ScanToken() = 0;
    // NextToken with `scan` in place of ScanToken, for a tokenizer that reads its common tokens
    // inline, without the virtual call. `scan` sets token_ and tokenKind_ whatever it reads.
    template <class TScan> TTokenKind NextTokenWith(TScan&& scan) {
        for (;;) {
            pos_ = SkipBlanks(line_, pos_);
            if (pos_ >= line_.size() && !ReadNextLine(true)) {
                token_ = {};
                tokenKind_ = ttNone;
                break;
            }
            tokenStart_ = pos_;
            tokenStartLine_ = lineNr_;
            // Where the token starts in the marked text; the line is copied into the mark buffer
            // only when it is left or the mark ends, not token by token.
            if (marking_)
                markTokenLen_ = markBuf_.size() + (pos_ > markFrom_ ? pos_ - markFrom_ : 0);
            scan();
            if (!InSet(skipSet_, tokenKind_)) break;
        }
        if ((tokenKind_ == ttInvalid && !AcceptInvalid) || (tokenKind_ == ttNone && RaiseAtEnd))
            ThrowAtToken();
        return tokenKind_;
    }

    // Reads the next line that has a character above 32; pos_ is put on that character.
    // Fails (returns false) at the end of the stream.
    bool ReadNextLine(bool fireBlank);
    // Raises the error NextToken gives for an invalid token or, with RaiseAtEnd, the end of the
    // text.
    [[noreturn]] void ThrowAtToken() const;
    // Reads the next line whatever it holds; pos_ is put on its first character.
    bool ReadRawLine();
    // Reads the next line of the stream into line_ (the stream is not at its end).
    void LoadLine() {
        if (textString_) {
            line_ = textString_->NextLine();
            lineNr_ = textString_->GetLineNr();
            lineReadable_ = textString_->ReadableFrom(line_.data());
            asciiLine_ = textString_->LastLineAscii() ? 1 : 0;
        } else {
            line_ = stream_->ReadLine();
            lineNr_ = stream_->GetLineNr();
            lineReadable_ = line_.size();
            asciiLine_ = -1;
        }
    }
    bool StreamAtEnd() const { return textString_ ? textString_->Eof() : stream_->Eof(); }
    // Byte positions are columns on plain ASCII lines, which most are.
    int CharColumn(size_t bytePos) const {
        if (asciiLine_ > 0)
            return static_cast<int>(bytePos < line_.size() ? bytePos : line_.size()) + 1;
        return CountedCharColumn(bytePos);
    }
    int CountedCharColumn(size_t bytePos) const;
    size_t ByteOfColumn(int col) const;
    void SetToken(size_t start, size_t end, TTokenKind kind) {
        token_ = line_.substr(start, end - start);
        tokenKind_ = kind;
        pos_ = end;
    }
    // Replaces the token text with an assembled one (multi-line tokens).
    void SetBufferedToken(TTokenKind kind) {
        token_ = tokenBuf_;
        tokenKind_ = kind;
    }
    void FlushMark(size_t upTo);
    // The first byte at or after `from` above 32 (the line's size when there is none). Scanned in
    // locals: a member would be stored on every blank, since the bytes may alias it.
    static size_t SkipBlanks(std::string_view line, size_t from) {
        const char* p = line.data();
        const size_t n = line.size();
        while (from < n && static_cast<unsigned char>(p[from]) <= 32) ++from;
        return from;
    }
    // A line comment from `start` to the line's end at `end`: only its two-character opener
    // when comment texts are not kept.
    void SetLineComment(size_t start, size_t end) {
        if (CommentTextMode == ctmDelimiterOnly) {
            token_ = line_.substr(start, 2);
            tokenKind_ = ttComment;
            pos_ = end;
        } else {
            SetToken(start, end, ttComment);
        }
    }
    // Puts a line not read by LoadLine (look-ahead, restored positions): nothing is known of what
    // follows it or whether it is ASCII.
    void SetLine(std::string_view line) {
        line_ = line;
        lineReadable_ = line.size();
        asciiLine_ = -1;
    }

    std::unique_ptr<TTextStream> stream_;
    // The stream when it is a TTextString: its lines are read without virtual calls.
    TTextString* textString_ = nullptr;
    int lineNr_ = 0;
    std::string_view line_;
    // Bytes that may be read from line_.data() on (at least the line's size). When it is more,
    // the byte after the line (a line break or a NUL) may be read and ends any name there.
    size_t lineReadable_ = 0;
    size_t pos_ = 0;
    size_t tokenStart_ = 0;
    int tokenStartLine_ = 0;
    std::string_view token_;
    TTokenKind tokenKind_ = ttNone;
    std::string tokenBuf_;
    uint8_t numberFormat_ = 0;
    uint8_t numberType_ = 0;

    TTokenKinds ignoreSet_ = 0;
    TTokenKinds skipSet_ = 0;

    uint8_t lastCommentStyle_ = csBrace;
    bool commentFirstOnLine_ = false;
    int commentLineNr_ = 0;
    // The comment's column is worked out when asked: most comments are never asked about.
    std::string_view commentLine_;
    size_t commentBytePos_ = 0;

    bool marking_ = false;
    bool multiLineLiteral_ = false;
    bool markHasBreak_ = false; // a line break was added to markBuf_ since Mark
    std::string markBuf_;
    size_t markFrom_ = 0;     // byte in line_ from which consumed text is not yet in markBuf_
    size_t markTokenLen_ = 0; // markBuf_ length where the current token starts

    mutable int asciiLine_ = -1; // -1 unknown, 0 no, 1 yes (for column conversion)
};

} // namespace wf
