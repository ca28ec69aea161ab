#pragma once
// Include files spliced into a unit's text, for readers that need what a unit declares rather
// than where: the declarations that a unit keeps in include files then count as its own.
// Positions after the first include no longer match the file.
#include <functional>
#include <string>
#include <string_view>

namespace wf {

// Finds the file that an include directive names (`name` as written, `includingFile` the file
// that holds the directive): answers false when there is none, else the file's path (used to read
// each file once) and its text.
using TIncludeLookup = std::function<bool(const std::string& name, const std::string& includingFile,
                                          std::string& path, std::string& text)>;

// The text with each `{$I name}`, `{$INCLUDE name}` and `(*$I name*)` outside strings and
// comments replaced by the text of the file it names, nested up to `maxDepth` levels. A file is
// spliced at most once (the unit's own file counts as spliced); directives whose file is not
// found, already spliced or too deep, and `{$I %NAME%}` (compiler information), stay as written.
std::string SpliceIncludes(std::string_view text, const std::string& fileName,
                           const TIncludeLookup& lookup, int maxDepth = 16);

} // namespace wf
