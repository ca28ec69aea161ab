/*
 * The full token step of the Pascal tokenizer. ScanToken picks a scanner from the character class
 * of the byte at pos_ and then from the byte itself. Each scanner ends by setting token_,
 * tokenKind_ and pos_, either through SetToken or SetBufferedToken for text that spans lines.
 * Multi-line strings and block comments read further lines from stream_ and leave the closing line
 * current. While marking_ is set, some scanners also write to markBuf_. SkipBlockComment serves
 * the cheap statement step and restores the stream when a comment is not closed.
 */
#include "engine/tokens/pascal_tokenizer.h"

#include "engine/tokens/pascal_lexing.h"

#include "common/text.h"
#include "common/utf8.h"

#include <cstring>

namespace wf {

// Copied into each tokenizer by Initialize, so a change affects only tokenizers created
// afterwards.
std::atomic<bool> g_AmpersandIdents{true};
std::atomic<bool> g_GenericsEnabled{true};

namespace {

using namespace pascal_lexing;

// Letter test for the character at s[i] (any Unicode letter or '_'); len receives its length.
inline bool LetterAt(std::string_view s, size_t i, int& len) {
    // ASCII letters and '_' are one byte long. A byte of 128 to 255 starts a UTF-8 sequence that
    // is decoded. Digits and symbols are no letters and leave len unchanged.
    uint8_t cls = ClassOf(s[i]);
    if (cls == ccIdent) {
        len = 1;
        return true;
    }
    if (cls != ccHigh) return false;
    // Decode sets len even when the code point is no letter, so ScanNonAscii can keep such a
    // symbol whole.
    char32_t cp = utf8::Decode(s, i, len);
    return utf8::IsLetter(cp);
}

} // namespace

TPascalTokenizer::TPascalTokenizer(std::unique_ptr<TTextStream> stream)
    : TVlmBaseTokenizer(std::move(stream)) {
    Initialize();
}

std::unique_ptr<TPascalTokenizer> TPascalTokenizer::CreateFromText(std::string text) {
    return std::make_unique<TPascalTokenizer>(std::make_unique<TTextString>(std::move(text)));
}

std::unique_ptr<TPascalTokenizer> TPascalTokenizer::CreateFromView(std::string_view text) {
    return std::make_unique<TPascalTokenizer>(TTextString::Borrow(text));
}

std::unique_ptr<TPascalTokenizer>
TPascalTokenizer::CreateFromStrings(const std::vector<std::string>* lines) {
    return std::make_unique<TPascalTokenizer>(std::make_unique<TStringsText>(lines));
}

void TPascalTokenizer::Initialize() {
    // A relaxed load is enough because only the flag's own value is used.
    AmpersandIdents = g_AmpersandIdents.load(std::memory_order_relaxed);
}

void TPascalTokenizer::ScanToken() {
    const std::string_view line = line_;
    const size_t n = line.size();
    const size_t start = pos_;
    const char c = line[start];
    switch (ClassOf(c)) {
    case ccIdent: {
        // Most names are plain ASCII: read here unless a non-ASCII letter may go on with them.
        const size_t end = IdentPartEnd(line.data(), start + 1, n, lineReadable_);
        if (end < n && ClassOf(line[end]) == ccHigh) {
            ScanIdent(start, start);
            return;
        }
        token_ = std::string_view(line.data() + start, end - start);
        tokenKind_ = ttIdent;
        pos_ = end;
        return;
    }
    case ccDigit: ScanNumber(start); return;
    case ccHigh: ScanNonAscii(start); return;
    default: break;
    }
    // Past the line's end next is '\0', so the two-character tests below fail on a line's last
    // byte.
    const char next = start + 1 < n ? line[start + 1] : '\0';
    switch (c) {
    case '$': ScanNumber(start); return;
    case '%':
        // Binary literal.
        if (next == '0' || next == '1') {
            ScanNumber(start);
            return;
        }
        // A '%' not followed by a binary digit is a one-character symbol.
        break;
    case '\'':
    case '#': ScanString(start); return;
    case '{': ScanBlockComment(start, false); return;
    case '(':
        if (next == '*') {
            ScanBlockComment(start, true);
            return;
        }
        break;
    case '/':
        if (next == '/') {
            ScanLineComment(start);
            return;
        }
        break;
    case '"':
        if (DoubleQuoteStrings) {
            ScanDoubleQuotedString(start);
            return;
        }
        break;
    case '&':
        // The bound check lets ScanEscapedName read line[start + 1]. A lone '&', or one with no
        // letter after it, falls through to a one-character symbol.
        if (AmpersandIdents && start + 1 < n && ScanEscapedName(start)) return;
        break;
    case '.':
        if (next == '.') {
            SetToken(start, start + 2, ttSymbol);
            return;
        }
        break;
    case ':':
        if (next == '=') {
            SetToken(start, start + 2, ttSymbol);
            return;
        }
        break;
    case '<':
        if (next == '=' || next == '>') {
            SetToken(start, start + 2, ttSymbol);
            return;
        }
        break;
    case '>':
        if (next == '=') {
            SetToken(start, start + 2, ttSymbol);
            return;
        }
        break;
    default: break;
    }
    // Every byte not taken above, such as '(' without '*', becomes a one-character symbol.
    SetToken(start, start + 1, ttSymbol);
}

// A line comment, from "//" to the end of the line.
void TPascalTokenizer::ScanLineComment(size_t start) {
    const std::string_view line = line_;
    const size_t n = line.size();
    if (TrackComments) NoteComment(start, csLine);
    if (marking_) {
        // Marked text is joined onto one line, where a line comment would swallow the
        // rest of the declaration: it is recorded as a brace comment instead.
        FlushMark(start);
        // For "// a}b" this writes "{ a)b}". Turning '}' into ')' keeps the brace comment from
        // closing early. Setting markFrom_ to n keeps the comment text from being copied again.
        markBuf_ += '{';
        for (char ch : line.substr(start + 2)) markBuf_ += (ch == '}' ? ')' : ch);
        markBuf_ += '}';
        markFrom_ = n;
    }
    SetLineComment(start, n);
}

// A token that starts with a non-ASCII character: a name, or a symbol of one code point.
void TPascalTokenizer::ScanNonAscii(size_t start) {
    int len = 1;
    if (LetterAt(line_, start, len)) {
        ScanIdent(start, start);
        return;
    }
    // Keep a non-letter code point whole.
    SetToken(start, start + static_cast<size_t>(len), ttSymbol);
}

void TPascalTokenizer::ScanDoubleQuotedString(size_t start) {
    const std::string_view line = line_;
    const size_t n = line.size();
    // The first '"' after the opening one closes the string, since doubled quotes are not treated
    // as an escape. Without it the rest of the line is an invalid token.
    auto* q = static_cast<const char*>(
        start + 1 < n ? std::memchr(line.data() + start + 1, '"', n - start - 1) : nullptr);
    if (q)
        SetToken(start, static_cast<size_t>(q - line.data()) + 1, ttString);
    else
        SetToken(start, n, ttInvalid);
}

// A name escaped with "&" at `start` (followed by at least one character); false when it is none.
bool TPascalTokenizer::ScanEscapedName(size_t start) {
    const std::string_view line = line_;
    const size_t n = line.size();
    int len = 1;
    if (LetterAt(line, start + 1, len)) {
        ScanIdent(start, start + 1);
        return true;
    }
    // An escaped name that itself starts with "&": &&op_Equality.
    if (line[start + 1] == '&' && start + 2 < n && LetterAt(line, start + 2, len)) {
        ScanIdent(start, start + 2);
        return true;
    }
    return false;
}

// The token runs from start, so any '&' prefixes before identStart stay in its text.
void TPascalTokenizer::ScanIdent(size_t start, size_t identStart) {
    const std::string_view line = line_;
    const size_t n = line.size();
    size_t i = identStart;
    int len = 1;
    // The first character is known to be a letter or '_'.
    if (ClassOf(line[i]) == ccHigh) {
        utf8::Decode(line, i, len);
        i += static_cast<size_t>(len);
    } else {
        ++i;
    }
    // ASCII runs alternate with non-ASCII letters. The name stops at a non-ASCII code point that
    // is no letter, or at any other byte.
    while (i < n) {
        // The run of ASCII letters, digits and '_' in one tight loop.
        i = IdentPartEnd(line.data(), i, n, lineReadable_);
        if (i >= n) break;
        if (ClassOf(line[i]) == ccHigh && LetterAt(line, i, len)) {
            i += static_cast<size_t>(len);
            continue;
        }
        break;
    }
    SetToken(start, i, ttIdent);
}

void TPascalTokenizer::ScanNumber(size_t start) {
    // With ReportNumbers off a number is reported as ttIdent, though numberFormat_ is still set.
    const size_t end = NumberEnd(line_, start, numberFormat_);
    SetToken(start, end, ReportNumbers ? ttNumber : ttIdent);
}

void TPascalTokenizer::ScanString(size_t start) {
    // When no closing line is found, the quotes are read as a one-line string. For a line that is
    // just "'''", the second quote is doubled by the third, nothing closes the string, and the
    // token is ttInvalid.
    if (MayOpenMultiLineString(line_, start) && ScanMultiLineString(start, QuoteRun(line_, start)))
        return;
    size_t end = 0;
    const bool closed = StringEnd(line_, start, end);
    SetToken(start, end, closed ? ttString : ttInvalid);
}

// A string of several lines: an odd run of three or more quotes ends its line, and the same run
// at the start of a later line closes it. Without a closing line the text is scanned as before.
bool TPascalTokenizer::ScanMultiLineString(size_t start, size_t run) {
    // Each run length has one bit. A length already known to have no closing line is not searched
    // again, because any later search reads only lines that the failed one already read. Runs of
    // 64 or more are never multi-line.
    const uint64_t bit = run < 64 ? (uint64_t{1} << run) : 0;
    if (bit == 0 || (failedMultiLineRuns_ & bit)) return false;
    const size_t saved = stream_->SavePosition();
    std::vector<std::string_view> lines;
    size_t closeAt = std::string_view::npos;
    while (!stream_->Eof()) {
        std::string_view l = stream_->ReadLine();
        std::string_view t = TrimLeftView(l);
        // A closing line holds, after leading blanks, exactly run quotes with no further quote.
        // With run 3, "''' + s" closes and "''''" does not.
        if (t.size() >= run && t.substr(0, run).find_first_not_of('\'') == std::string_view::npos &&
            (t.size() == run || t[run] != '\'')) {
            // closeAt is an offset in the untrimmed line, just past the closing quotes.
            closeAt = static_cast<size_t>(t.data() - l.data()) + run;
            lines.push_back(l);
            break;
        }
        lines.push_back(l);
    }
    if (closeAt == std::string_view::npos) {
        // Restoring the position lets the lines read ahead be tokenized normally.
        stream_->RestorePosition(saved);
        failedMultiLineRuns_ |= bit;
        return false;
    }
    // The token is the rest of the opening line, then each later line after "\r\n", with the
    // closing line cut at closeAt.
    tokenBuf_.assign(line_.substr(start));
    if (marking_) FlushMark(line_.size());
    for (size_t k = 0; k < lines.size(); ++k) {
        tokenBuf_ += "\r\n";
        bool last = k + 1 == lines.size();
        tokenBuf_.append(last ? lines[k].substr(0, closeAt) : lines[k]);
        if (marking_) {
            markBuf_ += "\r\n";
            markHasBreak_ = true;
            if (!last) markBuf_.append(lines[k]);
        }
    }
    // The closing line becomes current, and scanning resumes after its quotes.
    SetLine(lines.back());
    lineNr_ = stream_->GetLineNr();
    markFrom_ = 0;
    pos_ = closeAt;
    if (marking_) multiLineLiteral_ = true;
    SetBufferedToken(ttString);
    return true;
}

void TPascalTokenizer::NoteComment(size_t start, uint8_t style) {
    lastCommentStyle_ = style;
    bool first = true;
    // The comment is first on its line when only bytes up to 32 come before it.
    for (size_t i = 0; i < start; ++i)
        if (static_cast<unsigned char>(line_[i]) > 32) {
            first = false;
            break;
        }
    commentFirstOnLine_ = first;
    commentLineNr_ = lineNr_;
    commentLine_ = line_;
    commentBytePos_ = start;
}

void TPascalTokenizer::ScanBlockComment(size_t start, bool paren) {
    if (TrackComments) NoteComment(start, paren ? csParenStar : csBrace);
    const size_t delimLen = paren ? 2 : 1;
    const size_t bodyStart = start + delimLen;
    const bool directive = bodyStart < line_.size() && line_[bodyStart] == '$';
    const TTokenKind kind = directive ? ttDirective : ttComment;
    // Directives and the whole mode keep all text across lines. The first-line mode keeps the full
    // text when the comment closes on its own line, and otherwise only the opening line's rest.
    // Any other mode keeps only the opening delimiter.
    const bool whole = directive || CommentTextMode == ctmWhole;
    const bool firstLine = CommentTextMode == ctmFirstLine;
    auto findClose = [paren](std::string_view l, size_t from) {
        return paren ? FindParenStarClose(l, from) : FindBraceClose(l, from);
    };
    size_t close = findClose(line_, bodyStart);
    if (close != std::string_view::npos) {
        size_t end = close + delimLen;
        if (whole || firstLine) {
            SetToken(start, end, kind);
        } else {
            // The token text is just the delimiter, while pos_ moves past the close.
            token_ = line_.substr(start, delimLen);
            tokenKind_ = kind;
            pos_ = end;
        }
        return;
    }
    if (whole || firstLine)
        tokenBuf_.assign(line_.substr(start));
    else
        tokenBuf_.assign(line_.substr(start, delimLen));
    for (;;) {
        // At the end of the stream, the text gathered so far becomes an invalid token.
        if (!ReadRawLine()) {
            SetBufferedToken(ttInvalid);
            return;
        }
        if (whole) tokenBuf_ += "\r\n";
        close = findClose(line_, 0);
        if (close != std::string_view::npos) {
            pos_ = close + delimLen;
            if (whole) tokenBuf_.append(line_.substr(0, pos_));
            break;
        }
        if (whole) tokenBuf_.append(line_);
    }
    SetBufferedToken(kind);
}

// Passes the block comment at `start` (not a directive), across lines if need be. An unclosed
// comment is left unread, for the full step to report.
bool TPascalTokenizer::SkipBlockComment(size_t start, bool paren) {
    const size_t delimLen = paren ? 2 : 1;
    auto findClose = [paren](std::string_view l, size_t from) {
        return paren ? FindParenStarClose(l, from) : FindBraceClose(l, from);
    };
    // The search starts after the opening delimiter, so "(*)" is not closed by its own "*)", and
    // "{}" closes at once.
    size_t close = findClose(line_, start + delimLen);
    if (close != std::string_view::npos) {
        pos_ = close + delimLen;
        return true;
    }
    // Position, line and line number are saved, so that an unclosed comment leaves the tokenizer
    // as it was, with pos_ at the comment's start.
    const size_t saved = stream_->SavePosition();
    const std::string_view savedLine = line_;
    const int savedLineNr = lineNr_;
    for (;;) {
        if (!ReadRawLine()) {
            stream_->RestorePosition(saved);
            SetLine(savedLine);
            lineNr_ = savedLineNr;
            pos_ = start;
            return false;
        }
        close = findClose(line_, 0);
        if (close != std::string_view::npos) {
            pos_ = close + delimLen;
            return true;
        }
    }
}

} // namespace wf
