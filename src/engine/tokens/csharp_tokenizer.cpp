/*
 * Scans C# tokens for the base tokenizer: ScanToken chooses a scanner by the first character, and
 * each scanner sets token_, tokenKind_ and pos_ through SetToken or SetBufferedToken. Single-line
 * tokens are views into line_. Verbatim strings and block comments that cross lines pull further
 * lines with ReadRawLine and assemble their text in tokenBuf_ with CRLF between lines. With
 * TrackComments on, each comment records its style, line and byte position for the comment
 * accessors.
 */
#include "engine/tokens/csharp_tokenizer.h"
#include "engine/tokens/decimal_digits.h"
#include "engine/tokens/identifier_chars.h"

#include "common/text.h"
#include "common/utf8.h"

#include <cstring>

namespace wf {

std::unique_ptr<TCSharpTokenizer> TCSharpTokenizer::CreateFromText(std::string text) {
    return std::make_unique<TCSharpTokenizer>(std::make_unique<TTextString>(std::move(text)));
}

void TCSharpTokenizer::ScanToken() {
    const std::string_view line = line_;
    const size_t n = line.size();
    const size_t start = pos_;
    const char c = line[start];
    const char next = start + 1 < n ? line[start + 1] : '\0';
    int len = 1;
    // A dot followed by a digit, as in ".5", starts a number, but only while numbers are reported.
    if (ReportNumbers && (identchars::IsDigit(c) || (c == '.' && identchars::IsDigit(next)))) {
        ScanNumber(start);
        return;
    }
    if (identchars::IsDigit(c)) {
        // Without number reporting a number reads like an identifier.
        SetToken(start, identchars::ScanIdentEnd(line, start), ttIdent);
        return;
    }
    if (identchars::IsIdentStart(line, start, len)) {
        SetToken(start, identchars::ScanIdentEnd(line, start + static_cast<size_t>(len)), ttIdent);
        return;
    }
    switch (c) {
    case '"':
    case '\'': ScanQuoted(start, c); return;
    // '@' before a quote starts a verbatim string, and before an identifier start it makes an
    // identifier that keeps the '@' in its text; a lone '@' ends as a symbol.
    case '@':
        if (next == '"') {
            ScanVerbatim(start);
            return;
        }
        if (start + 1 < n && identchars::IsIdentStart(line, start + 1, len)) {
            SetToken(start, identchars::ScanIdentEnd(line, start + 1), ttIdent);
            return;
        }
        break;
    // A preprocessor directive takes the rest of the line.
    case '#': SetToken(start, n, ttDirective); return;
    case '/':
        if (next == '*') {
            ScanBlockComment(start);
            return;
        }
        if (next == '/') {
            if (TrackComments) {
                lastCommentStyle_ = csLine;
                commentLineNr_ = lineNr_;
                commentLine_ = line_;
                commentBytePos_ = start;
                commentFirstOnLine_ = TrimView(line.substr(0, start)).empty();
            }
            SetLineComment(start, n);
            return;
        }
        break;
    default: break;
    }
    // A byte of 0x80 or above that began no identifier becomes one symbol spanning its whole UTF-8
    // sequence, with the length Decode gives.
    if (static_cast<unsigned char>(c) >= 0x80) {
        utf8::Decode(line, start, len);
        SetToken(start, start + static_cast<size_t>(len), ttSymbol);
        return;
    }
    // Two-character operators.
    if (next == '=' && std::strchr("!%&*+-/<=>^|", c)) {
        SetToken(start, start + 2, ttSymbol);
        return;
    }
    // Doubled "&&", "||", "++", "--", "<<", ">>", "==" and "->" are one token each; "::" is one
    // only from LanguageVersion 2 on, else two ':' symbols.
    if ((c == next && std::strchr("&|+-<>=", c)) || (c == '-' && next == '>') ||
        (c == ':' && next == ':' && LanguageVersion >= 2)) {
        SetToken(start, start + 2, ttSymbol);
        return;
    }
    SetToken(start, start + 1, ttSymbol);
}

// "0x" needs at least one hex digit, and an exponent needs digits after its optional sign, else
// the token read so far is invalid; e.g. "1e+" reads 1, e and + and finds no digit.
void TCSharpTokenizer::ScanNumber(size_t start) {
    const std::string_view line = line_;
    const size_t n = line.size();
    size_t i = start;
    bool real = false;
    numberType_ = 1;
    if (line[i] == '0' && i + 1 < n && (line[i + 1] == 'x' || line[i + 1] == 'X')) {
        i += 2;
        size_t digits = i;
        while (i < n && identchars::IsHex(line[i])) ++i;
        numberFormat_ = nfHexadecimal;
        if (i == digits) {
            SetToken(start, i, ttInvalid);
            return;
        }
    } else {
        const identchars::TDecimalDigits decimal = identchars::ScanDecimalDigits(line, start);
        i = decimal.End;
        real = decimal.Real;
        if (i < n && (line[i] == 'e' || line[i] == 'E')) {
            real = true;
            ++i;
            if (i < n && (line[i] == '+' || line[i] == '-')) ++i;
            size_t digits = i;
            while (i < n && identchars::IsDigit(line[i])) ++i;
            if (i == digits) {
                SetToken(start, i, ttInvalid);
                return;
            }
        }
        numberFormat_ = real ? nfReal : nfDecimal;
        if (real) numberType_ = 5;
    }
    // Suffixes.
    auto up = [&](size_t k) { return k < n ? static_cast<char>(line[k] & ~0x20) : '\0'; };
    char s1 = up(i), s2 = up(i + 1);
    if ((s1 == 'U' && s2 == 'L') || (s1 == 'L' && s2 == 'U')) {
        numberType_ = 4;
        i += 2;
    } else if (s1 == 'U') {
        numberType_ = 3;
        ++i;
    } else if (s1 == 'L') {
        numberType_ = 2;
        ++i;
    } else if (s1 == 'D') {
        numberType_ = 5;
        ++i;
    } else if (s1 == 'F') {
        numberType_ = 6;
        ++i;
    } else if (s1 == 'M') {
        numberType_ = 7;
        ++i;
    }
    int len = 1;
    // A letter glued to the number makes it malformed.
    if (i < n && identchars::IsIdentChar(line, i, len)) {
        SetToken(start, identchars::ScanIdentEnd(line, i), ttInvalid);
        return;
    }
    SetToken(start, i, ReportNumbers ? ttNumber : ttIdent);
}

// A backslash skips the following byte so an escaped quote does not close the literal. The same
// loop serves both quote characters. Without a closing quote the token runs invalid to the line's
// end.
void TCSharpTokenizer::ScanQuoted(size_t start, char quote) {
    const std::string_view line = line_;
    const size_t n = line.size();
    size_t i = start + 1;
    while (i < n) {
        if (line[i] == '\\') {
            i += 2;
            continue;
        }
        if (line[i] == quote) {
            SetToken(start, i + 1, ttString);
            return;
        }
        ++i;
    }
    SetToken(start, n, ttInvalid);
}

// Doubled quotes do not close the literal. On one line the token stays a view; once it crosses
// lines, the text from the '@' on is buffered, each further line appended after a CRLF, and the
// closing line kept up to its quote. A literal crossing lines while marking sets
// multiLineLiteral_, and the end of the text gives an invalid token.
void TCSharpTokenizer::ScanVerbatim(size_t start) {
    size_t i = start + 2;
    bool multi = false;
    tokenBuf_.clear();
    for (;;) {
        const std::string_view line = line_;
        const size_t n = line.size();
        while (i < n) {
            if (line[i] == '"') {
                if (i + 1 < n && line[i + 1] == '"') {
                    i += 2;
                    continue;
                }
                if (!multi) {
                    SetToken(start, i + 1, ttString);
                } else {
                    tokenBuf_.append(line.substr(0, i + 1));
                    // SetBufferedToken leaves pos_ alone, so it is put after the closing quote
                    // here.
                    pos_ = i + 1;
                    if (marking_) multiLineLiteral_ = true;
                    SetBufferedToken(ttString);
                }
                return;
            }
            ++i;
        }
        tokenBuf_.append(multi ? line : line.substr(start));
        multi = true;
        if (!ReadRawLine()) {
            SetBufferedToken(ttInvalid);
            return;
        }
        tokenBuf_ += "\r\n";
        i = 0;
    }
}

void TCSharpTokenizer::ScanBlockComment(size_t start) {
    if (TrackComments) {
        lastCommentStyle_ = csParenStar;
        commentLineNr_ = lineNr_;
        commentLine_ = line_;
        commentBytePos_ = start;
        commentFirstOnLine_ = TrimView(line_.substr(0, start)).empty();
    }
    const bool whole = CommentTextMode == ctmWhole;
    const bool firstLine = CommentTextMode == ctmFirstLine;
    auto findClose = [](std::string_view l, size_t from) {
        for (size_t i = from; i + 1 < l.size(); ++i)
            if (l[i] == '*' && l[i + 1] == '/') return i;
        return std::string_view::npos;
    };
    size_t close = findClose(line_, start + 2);
    if (close != std::string_view::npos) {
        if (whole || firstLine)
            SetToken(start, close + 2, ttComment);
        else {
            token_ = line_.substr(start, 2);
            tokenKind_ = ttComment;
            pos_ = close + 2;
        }
        return;
    }
    tokenBuf_.assign((whole || firstLine) ? line_.substr(start) : line_.substr(start, 2));
    for (;;) {
        if (!ReadRawLine()) {
            SetBufferedToken(ttInvalid);
            return;
        }
        if (whole) tokenBuf_ += "\r\n";
        close = findClose(line_, 0);
        if (close != std::string_view::npos) {
            pos_ = close + 2;
            if (whole) tokenBuf_.append(line_.substr(0, pos_));
            break;
        }
        if (whole) tokenBuf_.append(line_);
    }
    SetBufferedToken(ttComment);
}

} // namespace wf
