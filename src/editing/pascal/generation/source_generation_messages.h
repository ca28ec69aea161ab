/*
 * Message texts for Pascal source generation, uses-clause editing, copy-buffer pasting and method
 * matching. The texts with %s placeholders are format strings: the caller fills in the class, unit
 * or module names. The texts ending in ": " or a blank line have a list of names appended after
 * them.
 */
#pragma once
// The message texts of Pascal source generation, uses-clause editing and method matching, each
// defined once and used as it stands.
namespace wf::genmsg {

inline constexpr const char* kNoMethodAtCursor = "No method or procedure at cursor position";
inline constexpr const char* kNoUsesClauseAtCursor = "No uses clause at cursor position";
inline constexpr const char* kBadFormattedMethod = "Cannot refactor bad formatted method";
inline constexpr const char* kUnableToMoveModule = "Unable to move module";
inline constexpr const char* kNormalizingLocalVars = "Normalizing local vars";
inline constexpr const char* kNormalizeLocalVarsInModule = "Normalize Local Vars In Module";
inline constexpr const char* kSortingSelectedMembers =
    "Sorting selected members is only available for C#";
// The %s takes the name of the type that has no body lines of its own.
inline constexpr const char* kNoRoomForMembers =
    "%s is declared on one line; give it a body of its own lines to add members";
// %0:s takes the first argument a second time, so one variable name fills both places.
inline constexpr const char* kVariableExists =
    "A variable or parameter named %s already exists.\r\nAdd new var %0:s anyway?";

// Uses clauses
inline constexpr const char* kUsesHasDirectives =
    "%s contains compiler directive(s) and cannot be normalized.";
// The first %s is the clause or unit being normalized, and the second is the token that stopped
// it.
inline constexpr const char* kUsesUnsupportedToken =
    "%s cannot be normalized: Unsupported token \"%s\"";
inline constexpr const char* kNoModuleHeading =
    "No unit, program, library or package heading; a uses clause needs one";
inline constexpr const char* kAutoCompletedUses = "Auto Completed uses clause. Added: ";
inline constexpr const char* kMovedToInterfaceUses = "Moved to the interface uses clause: ";
// This takes two arguments: the unit name, then the units that declare it.
inline constexpr const char* kAmbiguousUnit = "%s is declared by %s; none added";
// It ends in a blank line so that the module names can follow as a list under the question.
inline constexpr const char* kConfirmRemoveFromImplUses =
    "Remove module(s) from implementation uses clause?\r\n\r\n";
inline constexpr const char* kAutoRemovedFromImplUses =
    "Auto removed modules from implementation uses clause: ";
inline constexpr const char* kAddToUsesCaption = "@Add to %s uses|%s";
inline constexpr const char* kEditPresetsCaption = "@Edit Presets|Edit Uses Clause wizard presets.";

// Copy buffer
inline constexpr const char* kPasteSignatureNotFound =
    "Cannot paste: copy buffer signature not found.";
inline constexpr const char* kCannotMixLanguages =
    "Cannot mix source languages in paste operations";

// Method matching
inline constexpr const char* kIdenticalSignatures =
    "Cannot match overloaded methods with identical parameter signatures";
inline constexpr const char* kAmbiguousOverloads = "Cannot unambiguously match overloaded methods";

} // namespace wf::genmsg
