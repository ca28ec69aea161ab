/*
 * Tests TBackgroundSnippet::At, which takes the word before a line and column, offers the store's
 * snippets whose names begin with it, and reports the range the chosen snippet would replace. The
 * fixture fills one Pascal snippet store in SetUp. An optional module model lets context macros in
 * the offered code be filled. Places come from markers in the text, except in the last test, which
 * passes raw positions.
 */
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "snippets/background_snippet.h"
#include "snippets/code_snippets.h"
#include "support/marked_text.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::ParseMarkedText;
using test::TMarkedText;

// Keeps only the names, in the order the completions list them, so a case can compare whole lists.
std::vector<std::string> Names(const TSnippetCompletions& found) {
    std::vector<std::string> names;
    for (const auto& item : found.Items) names.push_back(item.Name);
    return names;
}

struct BackgroundSnippetTest : ::testing::Test {
    TCodeSnippetStore store{snlPascal};
    void SetUp() override {
        store.Add("Statements", "Write", "WriteLn;");
        store.Add("Statements", "WriteFmt", "WriteLn(Format('', []));");
        // A name starting with a non-ASCII letter checks that prefix matching and column counting
        // work on characters rather than bytes.
        store.Add("Statements", "Über", "// ü");
        // Holds three context macros, one macro no context supplies, CRLF breaks and an empty
        // line, all used by the expansion test.
        store.Add("Tracing", "Trace",
                  "Log('<!modulename!>: <!classname!>.<!membername!>');\r\n"
                  "if <!Level!> > 0 then\r\n\r\n  Flush;");
    }
    // Builds a new TBackgroundSnippet over the fixture store on each call and takes line and
    // column from the named marker.
    TSnippetCompletions At(const TMarkedText& text, const char* place,
                           TModuleItem* module = nullptr) const {
        return TBackgroundSnippet(store).At(text.Text, text.At(place).Line, text.At(place).Col,
                                            module);
    }
};

TEST_F(BackgroundSnippetTest, OffersTheSnippetsWhoseNameStartsWithThePrefix) {
    const TMarkedText text = ParseMarkedText("begin\n"
                                             "  ⟦empty⟧\n"
                                             "  ⟦w⟧wri⟦wri⟧te;\n"
                                             "  x := 'ä'; üB⟦ub⟧\n"
                                             "  Nothing⟦none⟧\n"
                                             "end.\n");
    // An empty prefix, including a caret placed just before a word, offers every snippet in the
    // order added. Matching ignores case, also for ü. StartColumn is where the prefix begins and
    // EndColumn is the caret. For "ub" the prefix starts at column 13 because ä and ü each count
    // as one column.
    struct Case {
        const char* Place;
        std::vector<std::string> Names;
        int StartColumn;
    } cases[] = {
        {"empty", {"Write", "WriteFmt", "Über", "Trace"}, 3},
        {"wri", {"Write", "WriteFmt"}, 3},
        {"w", {"Write", "WriteFmt", "Über", "Trace"}, 3},
        {"ub", {"Über"}, 13},
        {"none", {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Place);
        const TSnippetCompletions found = At(text, c.Place);
        EXPECT_EQ(Names(found), c.Names);
        EXPECT_EQ(found.Line, text.At(c.Place).Line);
        EXPECT_EQ(found.StartColumn, c.StartColumn);
        EXPECT_EQ(found.EndColumn, text.At(c.Place).Col);
    }
    // Besides its name, each item carries its snippet's type and its stored code.
    const TSnippetCompletions write = At(text, "wri");
    EXPECT_EQ(write.Items[0].TypeName, "Statements");
    EXPECT_EQ(write.Items[0].Text, "WriteLn;");
}

// The context macros come from the model at the caret; a macro the place cannot fill stays as
// written; later lines take the indentation of the caret's line, blank ones stay blank.
TEST_F(BackgroundSnippetTest, ExpandsMacrosAndIndentsLaterLines) {
    const TMarkedText text = ParseMarkedText("unit Stacks;\n"
                                             "interface\n"
                                             "type\n"
                                             "  TStack = class\n"
                                             "    procedure Push;\n"
                                             "  end;\n"
                                             "implementation\n"
                                             "procedure TStack.Push;\n"
                                             "begin\n"
                                             "    Tr⟦tr⟧\n"
                                             "end;\n"
                                             "end.\n");
    // The explorer builds the module model from the same text, and its Module() supplies the unit,
    // class and member names.
    TDelphiModuleExplorer explorer;
    explorer.Explore(nullptr, false, text.Text);
    const TSnippetCompletions found = At(text, "tr", explorer.Module());
    ASSERT_EQ(Names(found), std::vector<std::string>{"Trace"});
    // With the caret line indented by four spaces, the stored "  Flush;" becomes six spaces, and
    // every CRLF comes out as \n.
    EXPECT_EQ(found.Items[0].Text, "Log('Stacks: TStack.Push');\n"
                                   "    if <!Level!> > 0 then\n"
                                   "\n"
                                   "      Flush;");
    EXPECT_EQ(found.Items[0].Code, "Log('<!modulename!>: <!classname!>.<!membername!>');\n"
                                   "if <!Level!> > 0 then\n\n  Flush;")
        << "the code as stored, with the editor's line breaks";
}

// Offers are suppressed in comments of all three kinds, in a compiler directive, in closed and
// unclosed string literals, after a dot and in a word glued to a number. A word right after a
// closing comment or string still gets offers, as does a caret just before an opening brace, and
// CaretInCommentOrString agrees.
TEST_F(BackgroundSnippetTest, OffersNothingInCommentsStringsOrAfterADot) {
    const TMarkedText text = ParseMarkedText("begin\n"
                                             "  { Wr⟦brace⟧ }\n"
                                             "  (* first\n"
                                             "     Wr⟦paren⟧ *)\n"
                                             "  x := 'Wr⟦string⟧';\n"
                                             "  y := 'Wr⟦open⟧\n"
                                             "  // Wr⟦line⟧\n"
                                             "  {$IFDEF Wr⟦directive⟧}\n"
                                             "  List.Wr⟦dot⟧;\n"
                                             "  z := 12⟦number⟧;\n"
                                             "  { c }Wr⟦afterComment⟧ 'a'Wr⟦afterString⟧\n"
                                             "  ⟦beforeComment⟧{ c }\n"
                                             "end.\n");
    for (const char* place :
         {"brace", "paren", "string", "open", "line", "directive", "dot", "number"}) {
        SCOPED_TRACE(place);
        EXPECT_TRUE(At(text, place).Items.empty());
    }
    for (const char* place : {"afterComment", "afterString", "beforeComment"}) {
        SCOPED_TRACE(place);
        EXPECT_FALSE(At(text, place).Items.empty());
        EXPECT_FALSE(CaretInCommentOrString(text.Text, text.At(place).Line, text.At(place).Col));
    }
}

TEST_F(BackgroundSnippetTest, APlaceBeyondTheTextCountsAsItsEnd) {
    const std::string text = "begin\n  Wr";
    const TSnippetCompletions pastLineEnd = TBackgroundSnippet(store).At(text, 1, 99, nullptr);
    EXPECT_EQ(Names(pastLineEnd), (std::vector<std::string>{"Write", "WriteFmt"}));
    EXPECT_EQ(pastLineEnd.StartColumn, 3);
    EXPECT_EQ(pastLineEnd.EndColumn, 5);
    EXPECT_EQ(TBackgroundSnippet(store).At(text, 7, 1, nullptr).Items.size(), 4u);
}

} // namespace
} // namespace wf
