/*
 * Keeps one table of the known compiler versions and the state of the simulated compiler: sorted,
 * case-insensitive lists of defines and expression terms, and 26 switch values indexed by letter.
 * Version lookup, parsing and the help list all walk that table in its order, so the first row
 * that matches wins. Symbol checks look in the user's defines first, then answer built-in symbols
 * from the selected version. Switches are written by formatting each letter, and read back by
 * running the text through the preprocessor, whose context starts from the current switches.
 */
#include "analysis/compiler_context.h"

#include "analysis/preprocessor.h"
#include "common/format.h"
#include "common/text.h"

#include <algorithm>
#include <charconv>

namespace wf {

const std::vector<TCompilerVersionInfo>& CompilerVersions() {
    // Rows are in enumeration order, so CompilerVersionInfo can index by the enumeration value. A
    // new version needs its row at the same position.
    static const std::vector<TCompilerVersionInfo> versions = {
        {dcmpDelphi4, "dcmpDelphi4", 12.0, "VER120"},
        {dcmpDelphi5, "dcmpDelphi5", 13.0, "VER130"},
        {dcmpDelphi6, "dcmpDelphi6", 14.0, "VER140"},
        {dcmpDelphi7, "dcmpDelphi7", 15.0, "VER150"},
        {dcmpDelphi2005Win32, "dcmpDelphi2005Win32", 17.0, "VER170"},
        {dcmpDelphi2005Net, "dcmpDelphi2005Net", 17.0, "VER170"},
        {dcmpDelphi2006Win32, "dcmpDelphi2006Win32", 18.0, "VER180"},
        {dcmpDelphi2006Net, "dcmpDelphi2006Net", 18.0, "VER180"},
        {dcmpDelphi2007Win32, "dcmpDelphi2007Win32", 18.5, "VER185"},
        {dcmpDelphi2007Net, "dcmpDelphi2007Net", 18.5, "VER190"},
        {dcmpDelphi2009Win32, "dcmpDelphi2009Win32", 20.0, "VER200"},
        {dcmpDelphi2010Win32, "dcmpDelphi2010Win32", 21.0, "VER210"},
        {dcmpDelphiXEWin32, "dcmpDelphiXEWin32", 22.0, "VER220"},
        {dcmpDelphiXE2Win32, "dcmpDelphiXE2Win32", 23.0, "VER230"},
        {dcmpDelphiXE3Win32, "dcmpDelphiXE3Win32", 24.0, "VER240"},
        {dcmpDelphiXE4Win32, "dcmpDelphiXE4Win32", 25.0, "VER250"},
        {dcmpDelphiXE5Win32, "dcmpDelphiXE5Win32", 26.0, "VER260"},
        {dcmpDelphiXE6Win32, "dcmpDelphiXE6Win32", 27.0, "VER270"},
        {dcmpDelphiXE7Win32, "dcmpDelphiXE7Win32", 28.0, "VER280"},
        {dcmpDelphiXE8Win32, "dcmpDelphiXE8Win32", 29.0, "VER290"},
        {dcmpDelphi10SeattleWin32, "dcmpDelphi10SeattleWin32", 30.0, "VER300", "Seattle"},
        {dcmpDelphi101BerlinWin32, "dcmpDelphi101BerlinWin32", 31.0, "VER310", "Berlin"},
        {dcmpDelphi102TokyoWin32, "dcmpDelphi102TokyoWin32", 32.0, "VER320", "Tokyo"},
        {dcmpDelphi103RioWin32, "dcmpDelphi103RioWin32", 33.0, "VER330", "Rio"},
        {dcmpDelphi104SydneyWin32, "dcmpDelphi104SydneyWin32", 34.0, "VER340", "Sydney"},
        {dcmpDelphi11AlexandriaWin32, "dcmpDelphi11AlexandriaWin32", 35.0, "VER350", "Alexandria"},
        {dcmpDelphi12AthensWin32, "dcmpDelphi12AthensWin32", 36.0, "VER360", "Athens"},
    };
    return versions;
}

const TCompilerVersionInfo& CompilerVersionInfo(TCompilerVersion version) {
    // at() throws std::out_of_range for a value outside the table instead of reading past its end.
    return CompilerVersions().at(version);
}

bool ParseCompilerVersion(std::string_view text, TCompilerVersion& version) {
    std::string_view t = TrimView(text);
    if (t.empty()) return false;
    for (const auto& info : CompilerVersions()) {
        std::string_view name = info.Name;
        // Every name begins with "dcmpDelphi" (10 characters), so these substrings stay in range.
        // For "dcmpDelphiXE5Win32" the forms tried are the full name, "DelphiXE5Win32", "XE5Win32"
        // and "XE5".
        std::string_view shortName = name.substr(4); // without "dcmp"
        std::string_view shorter = name.substr(10);  // without "dcmpDelphi"
        std::string_view bare = shorter;             // "XE5" from "XE5Win32"
        if (EndsWithText(bare, "Win32")) bare.remove_suffix(5);
        // "2007" matches the Win32 row through its bare form. The Net rows answer only to names
        // that keep "Net", such as "2007Net".
        if (SameText(t, name) || SameText(t, shortName) || SameText(t, shorter) ||
            (EndsWithText(shorter, "Win32") && SameText(t, bare)) ||
            (info.Alias && SameText(t, info.Alias))) {
            version = info.Version;
            return true;
        }
    }
    double number = 0;
    // from_chars must consume the whole trimmed text: "26" and "26.0" pass, while "26a" fails.
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), number);
    if (ec != std::errc() || end != t.data() + t.size()) return false;
    for (const auto& info : CompilerVersions()) {
        // An exact double comparison is enough because the table holds values such as 18.5 that
        // parse to the same double. Net rows are skipped, so "17" gives dcmpDelphi2005Win32.
        if (info.Number == number && !EndsWithText(info.Name, "Net")) {
            version = info.Version;
            return true;
        }
    }
    return false;
}

std::string CompilerVersionNames() {
    std::string names;
    for (const auto& info : CompilerVersions()) {
        // A row with an alias, such as "Seattle", prints the alias. "dcmpDelphi2005Net" prints
        // "2005Net", and "dcmpDelphiXE5Win32" prints "XE5".
        std::string_view name =
            info.Alias ? std::string_view(info.Alias) : std::string_view(info.Name).substr(10);
        if (EndsWithText(name, "Win32")) name.remove_suffix(5);
        if (!names.empty()) names += ", ";
        names += name;
    }
    return names;
}

namespace {

// Sorted, case-insensitive, without duplicates; entries trimmed, empty ones dropped.
void InsertSorted(std::vector<std::string>& list, std::string_view item) {
    std::string s = Trim(item);
    if (s.empty()) return;
    // The binary search uses the same case-insensitive order the list is kept in. Inserting at
    // that point keeps the list sorted, which GetIsDefined's lower_bound relies on.
    auto it = std::lower_bound(
        list.begin(), list.end(), s,
        [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
    // A duplicate that differs only in case is dropped, so the first spelling added is the one
    // kept.
    if (it != list.end() && SameText(*it, s)) return;
    list.insert(it, std::move(s));
}

std::vector<std::string> SortedList(std::string_view text) {
    std::vector<std::string> list;
    // Example: " b;A ;;a" yields {"A", "b"}. Parts are trimmed, the empty part is dropped, and "a"
    // is dropped as a duplicate of "A".
    for (const auto& part : Split(text, ';')) InsertSorted(list, part);
    return list;
}

// Indexed by letter minus 'A', from ALIGN for A to MINENUMSIZE for Z. Empty entries are letters
// with no long name; LetterOfLongSwitchName skips them.
constexpr std::string_view kLongSwitchNames[26] = {
    "ALIGN",
    "BOOLEVAL",
    "ASSERTIONS",
    "DEBUGINFO",
    "",
    "",
    "IMPORTEDDATA",
    "LONGSTRINGS",
    "IOCHECKS",
    "WRITEABLECONST",
    "",
    "LOCALSYMBOLS",
    "TYPEINFO",
    "",
    "OPTIMIZATION",
    "OPENSTRINGS",
    "OVERFLOWCHECKS",
    "RANGECHECKS",
    "",
    "TYPEDADDRESS",
    "SAFEDIVIDE",
    "VARSTRINGCHECKS",
    "STACKFRAMES",
    "EXTENDEDSYNTAX",
    "REFERENCEINFO",
    "MINENUMSIZE",
};

int LetterIndex(char letter) {
    char c = AsciiUpper(letter);
    // Lower-case letters map like upper-case ones. Anything else gives -1, which every caller
    // treats as no switch.
    return (c >= 'A' && c <= 'Z') ? c - 'A' : -1;
}

} // namespace

TCompilerContext::TCompilerContext() : switches_(DefaultSwitches()) {}

TSwitchStates TCompilerContext::DefaultSwitches() {
    TSwitchStates s{};
    // C, D, G, H, I, L, N, O, P, V and X start on. Every other letter starts at 0 from the
    // value-initialised array.
    for (char c : std::string_view("CDGHILNOPVX")) s[static_cast<size_t>(c - 'A')] = 1;
    // A, Y and Z hold values other than on/off: alignment 8 for A, the character 'D' for Y, and 1
    // for Z.
    s['A' - 'A'] = 8;
    s['Y' - 'A'] = 'D';
    s['Z' - 'A'] = 1;
    return s;
}

std::string_view TCompilerContext::LongSwitchName(char letter) {
    int i = LetterIndex(letter);
    return i < 0 ? std::string_view() : kLongSwitchNames[i];
}

char TCompilerContext::LetterOfLongSwitchName(std::string_view name) {
    // A linear, case-insensitive search. Empty slots are skipped, so an empty name returns 0.
    for (int i = 0; i < 26; ++i)
        if (!kLongSwitchNames[i].empty() && SameText(kLongSwitchNames[i], name))
            return static_cast<char>('A' + i);
    return 0;
}

void TCompilerContext::Clear() {
    defines_.clear();
    ifExpressions_.clear();
    // The compiler version is left as it is.
    switches_ = DefaultSwitches();
}

std::string TCompilerContext::Defines() const {
    return Join(defines_, ";");
}
void TCompilerContext::SetDefines(std::string_view text) {
    defines_ = SortedList(text);
}

std::string TCompilerContext::IfExpressions() const {
    return Join(ifExpressions_, ";");
}
void TCompilerContext::SetIfExpressions(std::string_view text) {
    ifExpressions_ = SortedList(text);
}

bool TCompilerContext::IsTrueExpression(std::string_view term) const {
    // A linear, case-insensitive search over the sorted list.
    return std::any_of(ifExpressions_.begin(), ifExpressions_.end(),
                       [&](const std::string& e) { return SameText(e, term); });
}

bool TCompilerContext::GetIsDefined(std::string_view symbol) const {
    // The user's defines are searched first by bisection, which relies on the order InsertSorted
    // keeps.
    auto it = std::lower_bound(
        defines_.begin(), defines_.end(), symbol,
        [](const std::string& a, std::string_view b) { return CompareText(a, b) < 0; });
    if (it != defines_.end() && SameText(*it, symbol)) return true;

    // Built-in symbols follow the selected version. A user define can add a symbol but cannot turn
    // any of these off, because SetIsDefined edits only defines_.
    const std::string s = UpperCase(symbol);
    if (s == "MSWINDOWS" || s == "WIN32" || s == "CPU386") return true;
    if (s == "CONDITIONALEXPRESSIONS") return version_ >= dcmpDelphi7;
    if (s.starts_with("VER")) {
        if (s == CompilerVersionInfo(version_).Symbol) return true;
        // Delphi 2007 Win32 answers to both its own VER185 and VER180.
        return version_ == dcmpDelphi2007Win32 && s == "VER180";
    }
    if (s == "CLR")
        return version_ == dcmpDelphi2005Net || version_ == dcmpDelphi2006Net ||
               version_ == dcmpDelphi2007Net;
    if (s == "UNICODE") return version_ >= dcmpDelphi2009Win32;
    return false;
}

void TCompilerContext::SetIsDefined(std::string_view symbol, bool value) {
    if (value) {
        InsertSorted(defines_, symbol);
        return;
    }
    // Removes every case variant of the symbol.
    std::erase_if(defines_, [&](const std::string& d) { return SameText(d, symbol); });
}

uint8_t TCompilerContext::GetSwitches(char letter) const {
    int i = LetterIndex(letter);
    return i < 0 ? 0 : switches_[static_cast<size_t>(i)];
}

void TCompilerContext::SetSwitches(char letter, uint8_t value) {
    int i = LetterIndex(letter);
    if (i >= 0) switches_[static_cast<size_t>(i)] = value;
}

std::string TCompilerContext::GetSwitchAsStr(char letter) const {
    char c = AsciiUpper(letter);
    uint8_t v = GetSwitches(c);
    std::string name(1, c);
    // A and Z print their number ("A8"). Y prints "YD" for any value of 2 or more, which covers
    // the stored 'D'. Every other letter prints "+" for any nonzero value.
    if (c == 'A' || c == 'Z') return Format("%s%d", name, int(v));
    if (c == 'Y' && v >= 2) return "YD";
    return name + (v ? "+" : "-");
}

std::string TCompilerContext::CompilerSwitches() const {
    std::string s = "{$";
    for (char c = 'A'; c <= 'Z'; ++c) {
        s += GetSwitchAsStr(c);
        s += ',';
    }
    // The loop always appends 26 items, each followed by a comma, so the last comma becomes the
    // closing brace.
    s.back() = '}';
    return s;
}

void TCompilerContext::SetCompilerSwitches(std::string_view text) {
    TPascalPreprocessor pp{std::string(text)};
    // The preprocessor starts from the current switches, so letters the text does not mention keep
    // their values.
    pp.Context().SetAllSwitches(switches_);
    pp.OnError = [](const std::string&) {}; // a bad switch text keeps what could be read
    // Reading to the end applies every directive in the text; the tokens themselves are discarded.
    while (pp.NextToken() != ttNone) {
    }
    switches_ = pp.Context().Switches();
}

} // namespace wf
