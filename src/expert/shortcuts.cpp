/*
 * Converts between a shortcut value and its text form. ShortCutToText writes the set modifiers in
 * the fixed order Ctrl, Shift, Alt and names the key through KeyName. TextToShortCut peels
 * modifier words off at each '+' and resolves the remaining name through KeyOfName, the inverse
 * lookup over the same table and number forms.
 */
#include "expert/shortcuts.h"

#include "common/text.h"

#include <charconv>
#include <vector>

namespace wf {

namespace {

struct TKeyName {
    TShortCut Key;
    const char* Name;
};

// Named keys are searched in order in both directions; when read, names compare without regard to
// case.
constexpr TKeyName kKeyNames[] = {
    {0x08, "BkSp"},     {0x09, "Tab"},      {0x0D, "Enter"},     {0x1B, "Esc"},
    {0x20, "Space"},    {0x21, "PgUp"},     {0x22, "PgDn"},      {0x23, "End"},
    {kKeyHome, "Home"}, {kKeyLeft, "Left"}, {kKeyUp, "Up"},      {kKeyRight, "Right"},
    {kKeyDown, "Down"}, {0x2D, "Ins"},      {kKeyDelete, "Del"}, {kKeyBackQuote, "`"},
    {0xBA, ";"},        {0xBB, "="},        {0xBC, ","},         {0xBD, "-"},
    {0xBE, "."},        {0xBF, "/"},        {0xDB, "["},         {0xDC, "\\"},
    {0xDD, "]"},        {0xDE, "'"},
};

std::string KeyName(TShortCut key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, char(key));
    // F-keys are a run of 24 codes from kKeyF1: kKeyF1 + 4 is written F5.
    if (key >= kKeyF1 && key < kKeyF1 + 24) return "F" + std::to_string(key - kKeyF1 + 1);
    for (const TKeyName& k : kKeyNames)
        if (k.Key == key) return k.Name;
    // Any other code keeps a readable form: code 153 becomes #153, which KeyOfName reads back.
    return "#" + std::to_string(key);
}

TShortCut KeyOfName(std::string_view name) {
    // A one-character name is tried as a letter or digit first, so "F" is the letter F and "f"
    // maps to the same code.
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return TShortCut(c);
    }
    for (const TKeyName& k : kKeyNames)
        if (SameText(name, k.Name)) return k.Key;
    auto number = [](std::string_view digits) -> int {
        int value = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // Every character must be a digit, so "F5x" or "#" give -1 and fall through to 0.
        return ec == std::errc() && end == digits.data() + digits.size() ? value : -1;
    };
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        int n = number(name.substr(1));
        if (n >= 1 && n <= 24) return TShortCut(kKeyF1 + n - 1);
    }
    if (name.size() >= 2 && name[0] == '#') {
        int n = number(name.substr(1));
        // #0 and values above kKeyMask are rejected; they would read as no key or reach into the
        // modifier bits.
        if (n > 0 && n <= kKeyMask) return TShortCut(n);
    }
    return 0;
}

} // namespace

std::string ShortCutToText(TShortCut shortcut) {
    const TShortCut key = shortcut & kKeyMask;
    // Modifiers without a key give empty text, the same as no shortcut.
    if (key == 0) return {};
    std::string text;
    if (shortcut & kCtrlMask) text += "Ctrl+";
    if (shortcut & kShiftMask) text += "Shift+";
    if (shortcut & kAltMask) text += "Alt+";
    return text + KeyName(key);
}

TShortCut TextToShortCut(std::string_view text) {
    text = TrimView(text);
    if (text.empty()) return 0;
    TShortCut modifiers = 0;
    // The key is the part after the last "+", unless the text ends in "+" (the key "+" itself is
    // never bound here, so that reads as unreadable).
    while (true) {
        size_t plus = text.find('+');
        if (plus == std::string_view::npos) break;
        std::string_view part = TrimView(text.substr(0, plus));
        // Each part before a '+' must be a modifier; a repeated one is just OR'd again, and any
        // other word makes the whole text unreadable.
        if (SameText(part, "Ctrl"))
            modifiers |= kCtrlMask;
        else if (SameText(part, "Shift"))
            modifiers |= kShiftMask;
        else if (SameText(part, "Alt"))
            modifiers |= kAltMask;
        else
            return 0;
        text = text.substr(plus + 1);
    }
    const TShortCut key = KeyOfName(TrimView(text));
    // An unknown key name gives 0 even when the modifiers were readable; "shift + f2" gives
    // kShiftMask | (kKeyF1 + 1).
    return key ? TShortCut(key | modifiers) : 0;
}

} // namespace wf
