#pragma once
// Shortcuts as one 16-bit value: the key code plus 0x2000 for Shift, 0x4000 for Ctrl and 0x8000
// for Alt; 0 is no shortcut. The text form lists the modifiers as Ctrl+Shift+Alt, then the key.
#include <cstdint>
#include <string>
#include <string_view>

namespace wf {

using TShortCut = uint16_t;

inline constexpr TShortCut kShiftMask = 0x2000;
inline constexpr TShortCut kCtrlMask = 0x4000;
inline constexpr TShortCut kAltMask = 0x8000;
inline constexpr TShortCut kKeyMask = 0x1FFF;

// Key codes of the keys that the shortcuts use beyond letters and digits.
inline constexpr TShortCut kKeyHome = 0x24;
inline constexpr TShortCut kKeyLeft = 0x25;
inline constexpr TShortCut kKeyUp = 0x26;
inline constexpr TShortCut kKeyRight = 0x27;
inline constexpr TShortCut kKeyDown = 0x28;
inline constexpr TShortCut kKeyDelete = 0x2E;
inline constexpr TShortCut kKeyF1 = 0x70;
inline constexpr TShortCut kKeyBackQuote = 0xC0;

// "Ctrl+Shift+Alt+Up"; empty for 0; an unnamed key code is written as its number ("#123").
std::string ShortCutToText(TShortCut shortcut);
// The inverse of ShortCutToText, modifiers in any order and case; 0 for empty or unreadable text.
TShortCut TextToShortCut(std::string_view text);

} // namespace wf
