#pragma once
// How the explorer names things for people: the kind words a Delphi developer uses ("class
// variable", "local procedure", "array type") and one-line captions that do not repeat them.
#include <string>
#include <string_view>

namespace wf {

class TCodeItem;

// Runs of white space (line breaks included) become one space; the ends are trimmed.
std::string SingleLine(std::string_view text);
// The item's display declaration on one line.
std::string DisplayCaption(const TCodeItem& item);
// "class", "constant", "class variable", "local variable", "array type", "constructor"...
std::string KindName(const TCodeItem& item);
// The declaration without the leading words its kind name already says and without the final
// ";": a property reads "Name: string read FName", a uses clause "System.Classes, System.Types".
std::string MemberText(const TCodeItem& item);
// True for a routine or variable declared inside another routine.
bool IsLocalItem(const TCodeItem& item);

} // namespace wf
