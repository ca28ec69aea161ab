/*
 * Tests TMacroExpander, which replaces <!name!> tags in lines with values or macro bodies. It can
 * fall back to a parent expander, takes parameters, and reports errors through a callback or an
 * exception. ExpandMacros is tested as well: it expands one string from name=value pairs.
 */
#include "snippets/macro_expander.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

// Binds a braced list to a named vector before passing it to Expand.
std::vector<std::string> Expand(TMacroExpander& e, std::vector<std::string> lines) {
    return e.Expand(lines);
}

TEST(MacroExpander, ConvenienceExpansionOfTheMemberEditors) {
    EXPECT_EQ(ExpandMacros("Result := <!FieldName!>;", {"FieldName=FCount"}), "Result := FCount;");
    EXPECT_EQ(ExpandMacros("<!a!> <!B!> <!Missing!>\r\n// <! a !>", {"A=1", "no equals", "b=x=y"}),
              "1 x=y <!Missing!>\r\n// 1")
        << "names ignore case, undefined macros stay, values may hold '='";
}

TEST(MacroExpander, ParentsParametersAndMultiLineBodies) {
    TMacroExpander root;
    root.AddMacro("Outer", {"from root"});
    root.SetValue("Who", "parent value");
    TMacroExpander e(&root);
    e.AddMacro("Wrap", {"<!Left!>(<!Body!>)"}, {"Left", "Body"});
    e.AddMacro("Block", {"begin", "  <!Who!>;", "end"});
    e.SetValue("who", "own value");
    // The child's value, set as "who", wins over the parent's "Who", while Outer is found only in
    // the parent.
    EXPECT_EQ(Expand(e, {"<!Outer!> / <!Who!>"}),
              std::vector<std::string>{"from root / own value"});
    EXPECT_EQ(Expand(e, {"x := <!Wrap( Max , <!Who!>, )!>;"}),
              std::vector<std::string>{"x := Max(own value);"})
        << "arguments are trimmed, empty ones dropped, and expanded where the macro is called";
    // A multi-line body is spliced into the line: text before the tag joins the first body line
    // and text after it joins the last.
    EXPECT_EQ(Expand(e, {"if ok then <!Block!> else"}),
              (std::vector<std::string>{"if ok then begin", "  own value;", "end else"}));
    // GetMacros lists only this expander's own macros, sorted by name rather than in the order
    // added.
    EXPECT_EQ(e.GetMacros(), (std::vector<std::string>{"Block", "Wrap"}));
}

TEST(MacroExpander, ErrorsGoToTheCallbackAndLeaveTheTextAlone) {
    TMacroExpander e;
    e.AddMacro("Self", {"again <!Self!>"});
    e.AddMacro("Ping", {"<!Pong!>"});
    e.AddMacro("Pong", {"<!Ping!>"});
    std::vector<std::string> errors;
    e.SetOnError([&](const std::string& m) { errors.push_back(m); });
    // A cycle stops expansion at the first repeated macro, so <!Self!> yields one copy of its body
    // with the tag still inside, while Ping goes through Pong and ends back at its own tag; each
    // message names the line as it stood at that point.
    struct Case {
        std::string line, output, error;
    } cases[] = {
        {"<!Self!>", "again <!Self!>",
         "Error expanding: Cyclic references in macro Self in line again <!Self!>"},
        {"<!Ping!>", "<!Ping!>",
         "Error expanding: Cyclic references in macro Ping in line <!Ping!>"},
        {"<!Nope!> after", "<!Nope!> after",
         "Error expanding: Undefined macro Nope in line <!Nope!> after"},
        {"<!Self", "<!Self", "Error expanding: No end tag or illegal end tag !> in line <!Self"},
        {"<!Self(a, b !>", "<!Self(a, b !>",
         "Error expanding: Syntax error in parameter list for macro Self in line <!Self(a, b !>"},
        {"<!Self!>" + std::string(70, 'x'), "", ""},
    };
    for (const auto& c : cases) {
        errors.clear();
        auto out = Expand(e, {c.line});
        if (c.error.empty()) continue;
        EXPECT_EQ(out, std::vector<std::string>{c.output}) << c.line;
        ASSERT_FALSE(errors.empty()) << c.line;
        EXPECT_EQ(errors.front(), c.error);
    }
    errors.clear();
    // A line longer than 60 characters appears in the message as its first 60 followed by "...".
    std::string longLine = "<!Nope!>" + std::string(70, 'x');
    Expand(e, {longLine});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "Error expanding: Undefined macro Nope in line " + longLine.substr(0, 60) + "...");
}

// M1 to M16 form a chain in which each calls the next and M16 yields "end".
TEST(MacroExpander, NestingDeeperThanFifteenLevelsIsAnError) {
    TMacroExpander e;
    for (int i = 1; i <= 16; ++i)
        e.AddMacro("M" + std::to_string(i),
                   {i < 16 ? "<!M" + std::to_string(i + 1) + "!>" : "end"});
    std::vector<std::string> errors;
    e.SetOnError([&](const std::string& m) { errors.push_back(m); });
    // Starting at M2 takes 15 nested expansions and succeeds; starting at M1 takes 16, so <!M16!>
    // is left unexpanded and one error is reported.
    EXPECT_EQ(Expand(e, {"<!M2!>"}), std::vector<std::string>{"end"}) << "15 levels are fine";
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Expand(e, {"<!M1!>"}), std::vector<std::string>{"<!M16!>"});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Error expanding: Too many levels (16) in macro M16 in line <!M16!>");
}

TEST(MacroExpander, RaiseOnErrorAndTagRules) {
    TMacroExpander e;
    // With SetRaiseOnError the same errors throw EMacroExpansionError, whose message splits the
    // header, the line and the reason by CR.
    e.SetRaiseOnError(true);
    try {
        Expand(e, {"x := <!Missing!>;"});
        FAIL();
    } catch (const EMacroExpansionError& ex) {
        EXPECT_STREQ(ex.what(), "Error expanding line\rx := <!Missing!>;\rUndefined macro Missing");
    }
    // An empty macro name, an empty start tag and the end tag "(x" are each refused with
    // EVlmToolsException.
    EXPECT_THROW(e.AddMacro("", {"x"}), EVlmToolsException);
    EXPECT_THROW(TMacroExpander(nullptr, "!>", ""), EVlmToolsException);
    try {
        TMacroExpander(nullptr, "(x");
        FAIL();
    } catch (const EVlmToolsException& ex) {
        EXPECT_STREQ(ex.what(), "Illegal EndTag (x");
    }
    // With custom tags, names inside them are trimmed and the default <! !> form is no longer
    // recognised.
    TMacroExpander braces(nullptr, "}}", "{{");
    braces.SetValue("name", "Foo");
    EXPECT_EQ(Expand(braces, {"{{ name }} <!name!>"}), std::vector<std::string>{"Foo <!name!>"});
}

} // namespace
} // namespace wf
