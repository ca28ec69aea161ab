/*
 * Compares and maps case one character at a time. ASCII bytes are handled directly, while any
 * other UTF-8 sequence is decoded and folded or mapped with utf8proc's single-character lower or
 * upper case. Equality tries a plain byte loop first and falls back to decoding only when
 * non-ASCII bytes appear. The other helpers trim, split, join and quote text without regard to
 * encoding.
 */
#include "common/text.h"

#include "common/utf8.h"

#include <utf8proc.h>

namespace wf {

namespace {

// Other code points use utf8proc's single-character lower case, so a mapping that would need
// several characters is not applied.
char32_t Fold(char32_t cp) {
    if (cp < 0x80) return static_cast<char32_t>(AsciiLower(static_cast<char>(cp)));
    return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(cp)));
}

// Orders by folded code point rather than by byte, so "apple" sorts before "Banana" although 'B'
// has the lower byte.
int CompareFolded(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        auto ca = static_cast<unsigned char>(a[i]);
        auto cb = static_cast<unsigned char>(b[j]);
        // When both bytes are ASCII, their lower-cased forms are compared one step each; otherwise
        // a whole character is decoded on each side, and the two may differ in byte length.
        if ((ca | cb) < 0x80) {
            char la = AsciiLower(static_cast<char>(ca)), lb = AsciiLower(static_cast<char>(cb));
            if (la != lb)
                return static_cast<unsigned char>(la) < static_cast<unsigned char>(lb) ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        int la = 0, lb = 0;
        char32_t fa = Fold(utf8::Decode(a, i, la));
        char32_t fb = Fold(utf8::Decode(b, j, lb));
        if (fa != fb) return fa < fb ? -1 : 1;
        i += static_cast<size_t>(la);
        j += static_cast<size_t>(lb);
    }
    // When one text runs out first, the longer one is greater: "ab" against "abc" gives -1.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

std::string MapCase(std::string_view s, bool upper) {
    // Mostly ASCII: mapped in place, byte by byte, up to the first other character.
    std::string out(s);
    size_t i = 0;
    for (; i < out.size(); ++i) {
        const char c = out[i];
        if (static_cast<unsigned char>(c) >= 0x80) break;
        out[i] = upper ? AsciiUpper(c) : AsciiLower(c);
    }
    // An all-ASCII text is finished as copied; otherwise the copy is cut at the first non-ASCII
    // byte and the rest is rebuilt, since a mapped character may take a different number of bytes.
    if (i == out.size()) return out;
    out.resize(i);
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(upper ? AsciiUpper(static_cast<char>(c))
                                : AsciiLower(static_cast<char>(c)));
            ++i;
            continue;
        }
        int len = 0;
        char32_t cp = utf8::Decode(s, i, len);
        auto mapped = upper ? utf8proc_toupper(static_cast<utf8proc_int32_t>(cp))
                            : utf8proc_tolower(static_cast<utf8proc_int32_t>(cp));
        utf8::Append(out, static_cast<char32_t>(mapped));
        i += static_cast<size_t>(len);
    }
    return out;
}

} // namespace

// With equal byte lengths, a mismatch between two ASCII bytes is final, since every earlier
// position held ASCII bytes aligned alike.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() == b.size()) {
        size_t i = 0;
        for (; i < a.size(); ++i) {
            auto ca = static_cast<unsigned char>(a[i]);
            auto cb = static_cast<unsigned char>(b[i]);
            if ((ca | cb) >= 0x80) break;
            if (ca != cb && AsciiLower(static_cast<char>(ca)) != AsciiLower(static_cast<char>(cb)))
                return false;
        }
        if (i == a.size()) return true;
    }
    // Different byte lengths can still fold equal outside ASCII.
    if (utf8::IsAscii(a) && utf8::IsAscii(b)) return false;
    // "K" and the Kelvin sign U+212A differ in byte length, yet both fold to k, so they are the
    // same text.
    return CompareFolded(a, b) == 0;
}

int CompareText(std::string_view a, std::string_view b) {
    return CompareFolded(a, b);
}

int CompareStr(std::string_view a, std::string_view b) {
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string UpperCase(std::string_view s) {
    return MapCase(s, true);
}
std::string LowerCase(std::string_view s) {
    return MapCase(s, false);
}

// The prefix is cut by byte count before the case-insensitive comparison, so a prefix whose match
// in `s` has another byte length is not found.
bool StartsWithText(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

bool EndsWithText(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && SameText(s.substr(s.size() - suffix.size()), suffix);
}

// Every byte up to 32 (space and the control characters) counts as blank; bytes from 0x80 never
// do.
std::string_view TrimLeftView(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= 32) ++i;
    return s.substr(i);
}

std::string_view TrimRightView(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= 32) --n;
    return s.substr(0, n);
}

std::string_view TrimView(std::string_view s) {
    return TrimRightView(TrimLeftView(s));
}

std::string Join(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += sep;
        out += parts[i];
    }
    return out;
}

// A CR directly followed by LF is one break: "a\r\n\nb" gives "a", "", "b". An empty text gives no
// lines.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

// Unlike SplitLines, keeps empty pieces at both ends: ",a," gives "", "a", "", and an empty text
// gives one empty piece.
std::vector<std::string> Split(std::string_view text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == sep) {
            parts.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// Text that does not start with a quote after trimming is taken as it stands and counts as
// success.
bool UnquotePascal(std::string_view quoted, std::string& out) {
    out.clear();
    quoted = TrimView(quoted);
    if (quoted.empty() || quoted.front() != '\'') {
        out.assign(quoted);
        return true;
    }
    size_t i = 1;
    while (i < quoted.size()) {
        if (quoted[i] == '\'') {
            // A doubled quote stands for one quote; a single quote must be the last character, so
            // 'a'b yields false with out holding a.
            if (i + 1 < quoted.size() && quoted[i + 1] == '\'') {
                out.push_back('\'');
                i += 2;
                continue;
            }
            return i + 1 == quoted.size();
        }
        out.push_back(quoted[i++]);
    }
    return false;
}

std::string QuotePascal(std::string_view s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out.push_back('\'');
        out.push_back(c);
    }
    out.push_back('\'');
    return out;
}

} // namespace wf
