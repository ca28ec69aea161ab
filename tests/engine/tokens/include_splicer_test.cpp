/*
 * Checks SpliceIncludes against a lookup over an in-memory map of file names to texts. The cases
 * cover which directive forms get spliced and that each spliced text is followed by a line break.
 * They also check that a file included inside itself, or included a second time, stays as a
 * directive, and that an optional nesting bound stops expansion.
 */
#include "engine/tokens/include_splicer.h"

#include <gtest/gtest.h>
#include <map>

namespace wf {
namespace {

TEST(IncludeSplicer, SplicesIncludeDirectivesOnly) {
    const std::map<std::string, std::string> files = {
        {"a.inc", "A;"},
        {"b.inc", "B; {$I a.inc}"},
        {"self.inc", "S; {$I self.inc}"},
        {"deep.inc", "D; {$I deep2.inc}"},
        {"deep2.inc", "D2;"},
    };
    // Returns false for names not in the map, which leaves the directive in place; the second
    // argument is ignored here.
    const TIncludeLookup lookup = [&](const std::string& name, const std::string&,
                                      std::string& path, std::string& text) {
        auto it = files.find(name);
        if (it == files.end()) return false;
        path = it->first;
        text = it->second;
        return true;
    };
    struct Case {
        std::string text, spliced;
    };
    const Case cases[] = {
        {"x {$I a.inc} y", "x A;\n y"},
        {"{$INCLUDE 'a.inc'}(*$i a.inc*)", "A;\n(*$i a.inc*)"}, // each file once
        {"{$include b.inc}", "B; A;\n\n"},
        {"{$I self.inc}", "S; {$I self.inc}\n"},
        // Switches, conditionals, compiler information, strings, comments and unknown files.
        {"{$I+}{$I-}{$IFDEF a.inc}{$INCLUDEPATH x}{$I %DATE%}", ""},
        {"s := '{$I a.inc}'; // {$I a.inc}\n{ {$I a.inc} (* {$I a.inc} *)", ""},
        {"{$I missing.inc} {$I a.inc", ""},
    };
    for (const Case& c : cases) {
        // An empty expected text means the input must come back unchanged.
        const std::string expected = c.spliced.empty() ? c.text : c.spliced;
        EXPECT_EQ(SpliceIncludes(c.text, "u.pas", lookup), expected) << c.text;
    }
    // Nesting stops at the bound; the directive too deep stays.
    EXPECT_EQ(SpliceIncludes("{$I deep.inc}", "u.pas", lookup, 1), "D; {$I deep2.inc}\n");
    EXPECT_EQ(SpliceIncludes("{$I deep.inc}", "u.pas", lookup), "D; D2;\n\n");
}

} // namespace
} // namespace wf
