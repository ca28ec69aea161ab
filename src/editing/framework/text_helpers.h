#pragma once
// Small line-level text helpers of the editors: identifiers around a column and indentation.
#include <string>
#include <string_view>
#include <vector>

namespace wf {

// The identifier (letters, digits, "_") that encloses the 1-based character `column` of `line`,
// or ends just before it; empty when there is none.
std::string IdentifierAt(std::string_view line, int column);

// Width of the line's leading blanks and tabs, a tab advancing to the next multiple of
// `tabWidth` (at least 1).
int LeadingWhiteWidth(std::string_view line, int tabWidth);

// Rewrites the leading white space of a line: tabs expanded to multiples of `indent` columns,
// then, with `useTabs`, each run of `indent` leading spaces made one tab. The rest is kept.
std::string NormalizeLeadingWhite(std::string_view line, int indent, bool useTabs);

} // namespace wf

namespace wf {

// Breaks a line of code at blanks outside string literals so that no piece reaches `margin`
// characters when that can be helped; continuation pieces start with `continuationIndent`
// spaces. A word longer than the margin stays whole.
std::vector<std::string> WrapCodeLine(std::string_view line, int margin, int continuationIndent);

} // namespace wf
