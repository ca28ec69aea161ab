#pragma once
// Parser tests written as "this text gives this outline": the outline is what
// `wayfinder outline` prints, every item with its kind, declaration, visibility, position and
// links, then the parser's messages.
#include <gtest/gtest.h>
#include <string>

namespace wf::test {

// The outline of a unit's text; messages name the file "Unit.pas".
std::string OutlineOf(const std::string& text);

// Success when the text's outline is tests/data/`expectedFile` (see expected_file.h).
::testing::AssertionResult OutlineMatches(const std::string& text, const std::string& expectedFile);

} // namespace wf::test
