#pragma once
// The simulated compiler that conditional compilation is evaluated against: its version, the
// user's symbols, expression terms taken as true, and the 26 single-letter switches.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

enum TCompilerVersion : uint8_t {
    dcmpDelphi4,
    dcmpDelphi5,
    dcmpDelphi6,
    dcmpDelphi7,
    dcmpDelphi2005Win32,
    dcmpDelphi2005Net,
    dcmpDelphi2006Win32,
    dcmpDelphi2006Net,
    dcmpDelphi2007Win32,
    dcmpDelphi2007Net,
    dcmpDelphi2009Win32,
    dcmpDelphi2010Win32,
    dcmpDelphiXEWin32,
    dcmpDelphiXE2Win32,
    dcmpDelphiXE3Win32,
    dcmpDelphiXE4Win32,
    dcmpDelphiXE5Win32,
    dcmpDelphiXE6Win32,
    dcmpDelphiXE7Win32,
    dcmpDelphiXE8Win32,
    dcmpDelphi10SeattleWin32,
    dcmpDelphi101BerlinWin32,
    dcmpDelphi102TokyoWin32,
    dcmpDelphi103RioWin32,
    dcmpDelphi104SydneyWin32,
    dcmpDelphi11AlexandriaWin32,
    dcmpDelphi12AthensWin32,
};

// What the command line simulates unless told otherwise: the newest compiler known, since that
// is what current code is written for (it closes $IF with $ENDIF, for one).
inline constexpr TCompilerVersion kNewestCompilerVersion = dcmpDelphi12AthensWin32;

struct TCompilerVersionInfo {
    TCompilerVersion Version;
    const char* Name;            // "dcmpDelphiXE5Win32"
    double Number;               // what CompilerVersion compares against
    const char* Symbol;          // the VERnnn symbol it defines
    const char* Alias = nullptr; // the release name users know it by ("Sydney")
};

const std::vector<TCompilerVersionInfo>& CompilerVersions();
const TCompilerVersionInfo& CompilerVersionInfo(TCompilerVersion version);
// Accepts the enumeration name ("dcmpDelphiXE5Win32"), the name without "dcmp" or "dcmpDelphi"
// ("DelphiXE5Win32", "XE5Win32", "XE5"), or the version number ("26", "26.0"; the Win32 compiler
// when two share a number), or the release name ("Sydney"). Case does not matter.
bool ParseCompilerVersion(std::string_view text, TCompilerVersion& version);
// The shortest name ParseCompilerVersion takes for each version, oldest first ("XE5",
// "2007Net", "Sydney"), comma-separated: for help texts and error messages.
std::string CompilerVersionNames();

// Switch values of A to Z: 0 off, 1 on; A and Z hold numbers, Y may hold 'D'.
using TSwitchStates = std::array<uint8_t, 26>;

class TCompilerContext {
public:
    TCompilerContext();

    void Assign(const TCompilerContext& other) { *this = other; }
    // Empties the defines and expressions and resets the switches to their defaults.
    void Clear();

    TCompilerVersion CompilerVersion() const { return version_; }
    void SetCompilerVersion(TCompilerVersion v) { version_ = v; }

    // Symbols separated by ";"; kept sorted, case-insensitive, without duplicates.
    std::string Defines() const;
    void SetDefines(std::string_view text);
    const std::vector<std::string>& DefineList() const { return defines_; }

    // Expression terms that count as true, separated by ";".
    std::string IfExpressions() const;
    void SetIfExpressions(std::string_view text);
    bool IsTrueExpression(std::string_view term) const;

    // "{$A8,B-,...,Z1}". Setting runs the text through a preprocessor and copies its switches.
    std::string CompilerSwitches() const;
    void SetCompilerSwitches(std::string_view text);

    bool GetIsDefined(std::string_view symbol) const;
    void SetIsDefined(std::string_view symbol, bool value);

    // Letter 'A'..'Z' (either case); other letters read as 0 and are not stored.
    uint8_t GetSwitches(char letter) const;
    void SetSwitches(char letter, uint8_t value);
    std::string GetSwitchAsStr(char letter) const;
    const TSwitchStates& Switches() const { return switches_; }
    void SetAllSwitches(const TSwitchStates& s) { switches_ = s; }

    static TSwitchStates DefaultSwitches();
    // Long directive names of the switch letters ("RANGECHECKS" for R); empty when there is none.
    static std::string_view LongSwitchName(char letter);
    // The letter of a long switch name, or 0.
    static char LetterOfLongSwitchName(std::string_view name);

private:
    TCompilerVersion version_ = dcmpDelphi2007Win32;
    std::vector<std::string> defines_;
    std::vector<std::string> ifExpressions_;
    TSwitchStates switches_;
};

} // namespace wf
