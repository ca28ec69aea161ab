#pragma once
// Text helpers: identifier comparison without regard to case (Unicode-aware, fast for ASCII),
// trimming in the Pascal sense (characters up to the blank), and CR LF joining.
#include <string>
#include <string_view>
#include <vector>

namespace wf {

inline constexpr std::string_view kCrLf = "\r\n";

inline char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
inline char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}
inline bool IsAsciiLetter(char c) {
    return (static_cast<unsigned>(static_cast<unsigned char>(c)) | 0x20u) - 'a' < 26u;
}

// Case-insensitive equality (Unicode simple case folding; ASCII fast path).
bool SameText(std::string_view a, std::string_view b);
// Case-insensitive three-way comparison: <0, 0, >0.
int CompareText(std::string_view a, std::string_view b);
// Case-sensitive three-way comparison by code units.
int CompareStr(std::string_view a, std::string_view b);
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
bool StartsWithText(std::string_view s, std::string_view prefix);
bool EndsWithText(std::string_view s, std::string_view suffix);

// Removes leading and trailing characters with codes up to 32.
std::string_view TrimView(std::string_view s);
std::string_view TrimLeftView(std::string_view s);
std::string_view TrimRightView(std::string_view s);
inline std::string Trim(std::string_view s) {
    return std::string(TrimView(s));
}

std::string Join(const std::vector<std::string>& parts, std::string_view sep);
inline std::string JoinLines(const std::vector<std::string>& lines) {
    return Join(lines, kCrLf);
}
// Splits at CR LF, CR or LF. A final line break does not add an empty line.
std::vector<std::string> SplitLines(std::string_view text);
std::vector<std::string> Split(std::string_view text, char sep);

// How many lines two texts have alike at their start (Head) and, of the rest, at their end
// (Tail): what lies between is the one block in which they differ. `Lines` is any random-access
// list of comparable lines.
struct TCommonEnds {
    size_t Head = 0;
    size_t Tail = 0;
};
template <class Lines> TCommonEnds CommonEnds(const Lines& before, const Lines& after) {
    TCommonEnds ends;
    while (ends.Head < before.size() && ends.Head < after.size() &&
           before[ends.Head] == after[ends.Head])
        ++ends.Head;
    while (ends.Tail < before.size() - ends.Head && ends.Tail < after.size() - ends.Head &&
           before[before.size() - 1 - ends.Tail] == after[after.size() - 1 - ends.Tail])
        ++ends.Tail;
    return ends;
}

// Pascal string literal helpers: 'it''s' <-> it's. Unquote returns false when unterminated.
bool UnquotePascal(std::string_view quoted, std::string& out);
std::string QuotePascal(std::string_view s);

} // namespace wf
