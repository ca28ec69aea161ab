/*
 * Implements line reading, positioning, column conversion and marking for the base tokenizer.
 * NextToken skips blanks, pulls lines through ReadNextLine and leaves the scan itself to the
 * subclass's ScanToken. The current line and token are views into the stream's loaded line.
 * Marking shares marking_, markBuf_ and markFrom_ with the line readers: whenever a line is left
 * while marking, its unflushed rest and a CRLF are appended. Mark must therefore come before the
 * reads whose text is wanted, and EndMark or GetMarkedText ends it.
 */
#include "engine/tokens/base_tokenizer.h"

#include "common/exceptions.h"
#include "common/format.h"
#include "common/text.h"
#include "common/utf8.h"

#include <algorithm>
#include <cstring>

namespace wf {

// A null stream is replaced by a default-constructed TTextString, so stream_ is not null
// afterwards; textString_ is set only when the stream really is a TTextString, which LoadLine uses
// for its non-virtual path.
TVlmBaseTokenizer::TVlmBaseTokenizer(std::unique_ptr<TTextStream> stream)
    : stream_(std::move(stream)) {
    if (!stream_) stream_ = std::make_unique<TTextString>();
    textString_ = dynamic_cast<TTextString*>(stream_.get());
    lineNr_ = stream_->GetLineNr();
}

TVlmBaseTokenizer::~TVlmBaseTokenizer() = default;

TTokenKind TVlmBaseTokenizer::NextToken() {
    return NextTokenWith([this] {
        // The scanners start from a cleared token.
        token_ = {};
        tokenKind_ = ttNone;
        ScanToken();
    });
}

// Every kind but ttInvalid is reported as the end of the text, since NextTokenWith calls this only
// for ttInvalid or ttNone.
void TVlmBaseTokenizer::ThrowAtToken() const {
    if (tokenKind_ == ttInvalid) throw ETokenError("Invalid token");
    throw ENoMoreTokens("Tokenizer: No more tokens");
}

// Blank lines are consumed inside the loop, each firing OnBlankLine when fireBlank is set. While
// marking, the rest of the line being left is flushed and a CRLF added before the next load, so
// the marked text keeps its breaks until NormalizeMarkedText joins them. At the end of the stream
// pos_ goes to the line's end, so AtLineEnd holds.
bool TVlmBaseTokenizer::ReadNextLine(bool fireBlank) {
    while (!StreamAtEnd()) {
        if (marking_) {
            FlushMark(line_.size());
            markBuf_ += kCrLf;
            markHasBreak_ = true;
        }
        LoadLine();
        markFrom_ = 0;
        pos_ = SkipBlanks(line_, 0);
        if (pos_ < line_.size()) return true;
        if (fireBlank && OnBlankLine) OnBlankLine(*this);
    }
    pos_ = line_.size();
    return false;
}

// Unlike ReadNextLine, blank lines are returned too and pos_ stays on byte 0, as multi-line tokens
// need to see every line whole.
bool TVlmBaseTokenizer::ReadRawLine() {
    if (StreamAtEnd()) {
        pos_ = line_.size();
        return false;
    }
    if (marking_) {
        FlushMark(line_.size());
        markBuf_ += kCrLf;
        markHasBreak_ = true;
    }
    LoadLine();
    pos_ = 0;
    markFrom_ = 0;
    return true;
}

// Appends line_ bytes from markFrom_ up to upTo and advances markFrom_; the clamp and the upTo >
// markFrom_ tests make repeated or backward calls append nothing, e.g. markFrom_ 4 and upTo 10
// append 6 bytes and leave markFrom_ at 10.
void TVlmBaseTokenizer::FlushMark(size_t upTo) {
    if (upTo > line_.size()) upTo = line_.size();
    if (upTo > markFrom_) markBuf_.append(line_.data() + markFrom_, upTo - markFrom_);
    if (upTo > markFrom_) markFrom_ = upTo;
}

// The ASCII test is cached in asciiLine_ (hence mutable) until another line is put; on an ASCII
// line byte 0 is column 1, otherwise the characters before bytePos are counted.
int TVlmBaseTokenizer::CountedCharColumn(size_t bytePos) const {
    if (asciiLine_ < 0) asciiLine_ = utf8::IsAscii(line_) ? 1 : 0;
    if (bytePos > line_.size()) bytePos = line_.size();
    if (asciiLine_) return static_cast<int>(bytePos) + 1;
    return static_cast<int>(utf8::IndexOfOffset(line_, bytePos)) + 1;
}

// Inverse of CharColumn: column 1 or less is byte 0, and on ASCII lines the byte is col - 1
// clamped to the line's size.
size_t TVlmBaseTokenizer::ByteOfColumn(int col) const {
    if (col <= 1) return 0;
    if (asciiLine_ < 0) asciiLine_ = utf8::IsAscii(line_) ? 1 : 0;
    if (asciiLine_) return std::min(line_.size(), static_cast<size_t>(col - 1));
    return utf8::OffsetOfIndex(line_, static_cast<size_t>(col - 1));
}

// Fails when the first token or a token after a dot is not an identifier, with s holding what was
// read so far; on success the token that stopped the loop is current, e.g. "System.IO;" leaves
// ";".
bool TVlmBaseTokenizer::ReadDottedIdent(std::string& s) {
    if (NextToken() != ttIdent) return false;
    s.assign(token_);
    while (NextToken() == ttSymbol && token_ == ".") {
        if (NextToken() != ttIdent) return false;
        s += '.';
        s.append(token_);
    }
    return true;
}

// The offset is the character count of the text before the current line plus the characters of the
// line before pos_, plus 1; the line's start is found by pointer arithmetic and taken as 0 when
// line_ does not point into the text.
int TVlmBaseTokenizer::TextOffset() const {
    auto* ts = dynamic_cast<const TTextString*>(stream_.get());
    if (!ts) throw EVlmToolsException("Invalid class typecast");
    std::string_view text = ts->Text();
    size_t lineStart = 0;
    if (line_.data() >= text.data() && line_.data() <= text.data() + text.size())
        lineStart = static_cast<size_t>(line_.data() - text.data());
    return static_cast<int>(utf8::Length(text.substr(0, lineStart)) +
                            utf8::IndexOfOffset(line_, pos_)) +
           1;
}

// An existing TTextString is reused, any other stream replaced, and line, token and marking state
// are cleared so no view into the old text remains.
void TVlmBaseTokenizer::SetText(std::string text) {
    if (auto* ts = dynamic_cast<TTextString*>(stream_.get()))
        ts->SetText(std::move(text));
    else
        stream_ = std::make_unique<TTextString>(std::move(text));
    textString_ = dynamic_cast<TTextString*>(stream_.get());
    SetLine({});
    lineNr_ = stream_->GetLineNr();
    pos_ = 0;
    token_ = {};
    tokenKind_ = ttNone;
    marking_ = false;
}

int TVlmBaseTokenizer::CommentCol() const {
    return static_cast<int>(utf8::IndexOfOffset(commentLine_, commentBytePos_)) + 1;
}

// A TStringsText stream seeks to the line before lineNr and reads forward; any other stream is
// reset and read until its line number reaches lineNr. As ReadNextLine skips blank lines, a blank
// target lands on the next nonblank line, and any marking is cancelled.
void TVlmBaseTokenizer::GotoLine(int lineNr, int col, bool skipBlanks) {
    if (lineNr < 0) throw EVlmToolsException("Illegal Line number");
    marking_ = false;
    auto fail = [&] { throw ENoMoreTokens(Format("Tokenizer: Unable to locate line %d", lineNr)); };
    auto* strings = dynamic_cast<TStringsText*>(stream_.get());
    if (strings && lineNr >= 1) {
        strings->Seek(lineNr - 1);
        lineNr_ = stream_->GetLineNr();
        if (!ReadNextLine(false) || stream_->GetLineNr() < lineNr) fail();
    } else {
        stream_->Reset();
        lineNr_ = stream_->GetLineNr();
        SetLine({});
        pos_ = 0;
        while (stream_->GetLineNr() < lineNr)
            if (!ReadNextLine(false)) fail();
    }
    token_ = {};
    tokenKind_ = ttNone;
    SetColumn(col);
    if (skipBlanks) SkipWhite();
}

void TVlmBaseTokenizer::SetColumn(int col) {
    if (col < 2) {
        pos_ = 0;
        return;
    }
    pos_ = ByteOfColumn(col);
}

// At the line's end it moves on to the next nonblank line, firing OnBlankLine for each blank one
// skipped.
void TVlmBaseTokenizer::SkipWhite() {
    const size_t n = line_.size();
    while (pos_ < n && static_cast<unsigned char>(line_[pos_]) <= 32) ++pos_;
    if (pos_ >= n) ReadNextLine(true);
}

// markTokenLen_ at npos means no token has started since Mark, so GetMarkedText keeps the whole
// buffer even without includeCurrent.
void TVlmBaseTokenizer::Mark() {
    markBuf_.clear();
    marking_ = true;
    multiLineLiteral_ = false;
    markHasBreak_ = false;
    markFrom_ = pos_;
    markTokenLen_ = std::string::npos; // the current token was read before marking
}

// Returns the raw text from the mark up to pos_, line breaks included.
void TVlmBaseTokenizer::EndMark(std::string& s) {
    if (!marking_) throw EVlmToolsException("Illegal use of Mark");
    FlushMark(pos_);
    marking_ = false;
    s = markBuf_;
}

// Without includeCurrent the buffer is cut where the last token read began, dropping that token. A
// marked multi-line literal is only trimmed, so its inner breaks survive.
void TVlmBaseTokenizer::GetMarkedText(bool includeCurrent, std::string& s) {
    if (!marking_) throw EVlmToolsException("Illegal use of Mark");
    FlushMark(pos_);
    marking_ = false;
    std::string_view raw = markBuf_;
    if (!includeCurrent && markTokenLen_ != std::string::npos && markTokenLen_ <= raw.size())
        raw = raw.substr(0, markTokenLen_);
    // Lines of a text string hold no line breaks: a mark that stayed on one line has nothing to
    // join and need not be searched for them.
    if (multiLineLiteral_ || (textString_ && !markHasBreak_))
        s.assign(TrimView(raw));
    else
        NormalizeMarkedText(raw, s);
}

std::string TVlmBaseTokenizer::NormalizeMarkedText(std::string_view text) {
    std::string out;
    NormalizeMarkedText(text, out);
    return out;
}

// A break is CR, LF or CRLF; the text between breaks is trimmed and nonempty pieces joined with
// one blank. nextCr and nextLf are searched again only once start has passed them, e.g. " a
// \r\n\r\n b\n" yields "a b".
void TVlmBaseTokenizer::NormalizeMarkedText(std::string_view text, std::string& out) {
    size_t start = 0;
    const size_t n = text.size();
    // The next CR and LF at or after `start`, found with memchr and kept until passed.
    const char* data = text.data();
    auto find = [&](char c, size_t from) {
        const void* p = from < n ? std::memchr(data + from, c, n - from) : nullptr;
        return p ? static_cast<size_t>(static_cast<const char*>(p) - data) : n;
    };
    size_t nextCr = find('\r', 0), nextLf = find('\n', 0);
    // Most marks are one line: nothing to join.
    if (nextCr == n && nextLf == n) {
        out.assign(TrimView(text));
        return;
    }
    out.clear();
    out.reserve(text.size());
    // The <= test lets a text ending in a break still take its empty last piece, which then stops
    // the loop at end == n.
    while (start <= n) {
        if (nextCr < start) nextCr = find('\r', start);
        if (nextLf < start) nextLf = find('\n', start);
        const size_t end = std::min(nextCr, nextLf);
        std::string_view line = TrimView(text.substr(start, end - start));
        if (!line.empty()) {
            if (!out.empty()) out += ' ';
            out.append(line);
        }
        if (end >= n) break;
        start = end + 1;
        if (text[end] == '\r' && start < n && text[start] == '\n') ++start;
    }
}

} // namespace wf
