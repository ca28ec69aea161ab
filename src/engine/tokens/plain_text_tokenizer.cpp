/*
 * Splits a line of plain text into words, numbers and symbols, with no comments, strings or
 * directives. ScanToken reads the one token that starts at pos_ in line_ and records its end and
 * kind through SetToken.
 */
#include "engine/tokens/plain_text_tokenizer.h"

#include "common/utf8.h"
#include "engine/tokens/decimal_digits.h"
#include "engine/tokens/identifier_chars.h"

namespace wf {

std::unique_ptr<TPlainTextTokenizer> TPlainTextTokenizer::CreateFromText(std::string text) {
    return std::make_unique<TPlainTextTokenizer>(std::make_unique<TTextString>(std::move(text)));
}

void TPlainTextTokenizer::ScanToken() {
    const std::string_view line = line_;
    const size_t n = line.size();
    const size_t start = pos_;
    const char c = line[start];
    const char next = start + 1 < n ? line[start + 1] : '\0';
    int len = 1;
    // A leading `.` counts as a number only when a digit follows, so a lone `.` falls through and
    // becomes a symbol.
    if (ReportNumbers && (identchars::IsDigit(c) || (c == '.' && identchars::IsDigit(next)))) {
        const identchars::TDecimalDigits number = identchars::ScanDecimalDigits(line, start);
        // Plain text knows no member access: a `.` after the digits is a malformed number.
        if (!number.Real && number.End < n && line[number.End] == '.') {
            // The dot is taken into the invalid token, so the next scan starts after it instead of
            // at a second `.`.
            SetToken(start, number.End + 1, ttInvalid);
            return;
        }
        numberFormat_ = number.Real ? nfReal : nfDecimal;
        numberType_ = number.Real ? 5 : 1;
        SetToken(start, number.End, ttNumber);
        return;
    }
    if (identchars::IsIdentChar(line, start, len)) {
        SetToken(start, identchars::ScanIdentEnd(line, start), ttIdent);
        return;
    }
    // For a lead byte of 0x80 or above, Decode sets len to the byte length of the UTF-8 sequence,
    // so a whole non-ASCII character becomes one symbol token instead of several single-byte ones.
    if (static_cast<unsigned char>(c) >= 0x80) utf8::Decode(line, start, len);
    SetToken(start, start + static_cast<size_t>(len), ttSymbol);
}

} // namespace wf
