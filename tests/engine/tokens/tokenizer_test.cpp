/*
 * Tests the Pascal, C# and plain-text tokenizers: the kinds and text of literals, symbols,
 * comments and directives, and the options that change them. It also covers position tracking,
 * marking, line jumps, the statement step and the code comparison helpers. Tokens drains a
 * tokenizer into kind and text pairs until ttNone, and PascalTokens builds a Pascal tokenizer that
 * accepts invalid tokens and takes the number and comment settings as arguments. Line breaks kept
 * inside a token come back as CR LF, whatever the input used.
 */
#include "common/exceptions.h"
#include "engine/tokens/code_compare.h"
#include "engine/tokens/csharp_tokenizer.h"
#include "engine/tokens/pascal_statement_step.h"
#include "engine/tokens/pascal_tokenizer.h"
#include "engine/tokens/plain_text_tokenizer.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

// A kind and text pair that compares as a whole, so token sequences can be checked with one
// EXPECT_EQ; the printer shows the kind as its integer value.
struct Tok {
    TTokenKind kind;
    std::string text;
    bool operator==(const Tok&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Tok& t) {
    return os << int(t.kind) << ":" << t.text;
}

std::vector<Tok> Tokens(TVlmBaseTokenizer& t) {
    // Copies each token's text into a string as it goes, since the tokenizer moves on with every
    // NextToken call.
    std::vector<Tok> out;
    while (t.NextToken() != ttNone) out.push_back({t.TokenKind(), std::string(t.Token())});
    return out;
}

std::vector<Tok> PascalTokens(const std::string& text, uint8_t mode = ctmDelimiterOnly,
                              bool numbers = true) {
    auto t = TPascalTokenizer::CreateFromText(text);
    // Makes malformed input come back as ttInvalid tokens instead of throwing, as
    // ErrorsFollowOptions shows for the default.
    t->AcceptInvalid = true;
    t->ReportNumbers = numbers;
    t->CommentTextMode = mode;
    return Tokens(*t);
}

TEST(PascalTokenizer, TokenShapes) {
    struct Case {
        std::string text;
        std::vector<Tok> tokens;
    };
    // Quoted and # parts with nothing between them form one string, while a space splits them, and
    // ".." after digits ends the number. A signed exponent stays in the number only after a
    // fraction. ">>" and "=>" split into single symbols, and "(*)" opens a comment rather than
    // closing one.
    const Case cases[] = {
        {"'it''s'#13#10'x'", {{ttString, "'it''s'#13#10'x'"}}},
        {"#$1F#9 'a'", {{ttString, "#$1F#9"}, {ttString, "'a'"}}},
        {"'abc", {{ttInvalid, "'abc"}}},
        {"a..b", {{ttIdent, "a"}, {ttSymbol, ".."}, {ttIdent, "b"}}},
        {"1..5", {{ttNumber, "1"}, {ttSymbol, ".."}, {ttNumber, "5"}}},
        {"1.5e-3", {{ttNumber, "1.5e-3"}}},
        {"1e+5", {{ttNumber, "1e"}, {ttSymbol, "+"}, {ttNumber, "5"}}},
        {"$FF", {{ttNumber, "$FF"}}},
        {"x:=y<>z<=w>=v",
         {{ttIdent, "x"},
          {ttSymbol, ":="},
          {ttIdent, "y"},
          {ttSymbol, "<>"},
          {ttIdent, "z"},
          {ttSymbol, "<="},
          {ttIdent, "w"},
          {ttSymbol, ">="},
          {ttIdent, "v"}}},
        {"a>>b=>c",
         {{ttIdent, "a"},
          {ttSymbol, ">"},
          {ttSymbol, ">"},
          {ttIdent, "b"},
          {ttSymbol, "="},
          {ttSymbol, ">"},
          {ttIdent, "c"}}},
        {"{$IFDEF X} (*$R+*)", {{ttDirective, "{$IFDEF X}"}, {ttDirective, "(*$R+*)"}}},
        {"(*) still *) x", {{ttComment, "(*"}, {ttIdent, "x"}}},
        {"{ (* } y", {{ttComment, "{"}, {ttIdent, "y"}}},
        {"{ open", {{ttInvalid, "{"}}},
        {"Größe := 1", {{ttIdent, "Größe"}, {ttSymbol, ":="}, {ttNumber, "1"}}},
        {"_a1 &begin", {{ttIdent, "_a1"}, {ttIdent, "&begin"}}},
        // Newer literals: binary and digit separators stay one number.
        {"%1010 1_000 $FF_FF", {{ttNumber, "%1010"}, {ttNumber, "1_000"}, {ttNumber, "$FF_FF"}}},
        {"// note", {{ttComment, "//"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(PascalTokens(c.text), c.tokens) << c.text;
}

TEST(PascalTokenizer, NumbersAreIdentsWithoutNumberReporting) {
    // With ReportNumbers off, numeric literals, hex ones included, come back as identifiers.
    EXPECT_EQ(PascalTokens("42 $FF", ctmDelimiterOnly, false),
              (std::vector<Tok>{{ttIdent, "42"}, {ttIdent, "$FF"}}));
}

TEST(PascalTokenizer, AmpersandIdentsFollowOption) {
    auto t = TPascalTokenizer::CreateFromText("&begin");
    // With this option off, "&" is a symbol of its own and the keyword after it a plain
    // identifier.
    t->AmpersandIdents = false;
    EXPECT_EQ(Tokens(*t), (std::vector<Tok>{{ttSymbol, "&"}, {ttIdent, "begin"}}));
}

TEST(PascalTokenizer, CommentTextModes) {
    const std::string text = "{ one\n\n three } x";
    EXPECT_EQ(PascalTokens(text, ctmDelimiterOnly)[0].text, "{");
    // ctmWhole keeps the whole comment with its breaks turned into CR LF, ctmFirstLine cuts it at
    // the first break, and ctmDelimiterOnly keeps only the opening delimiter.
    EXPECT_EQ(PascalTokens(text, ctmWhole)[0].text, "{ one\r\n\r\n three }");
    EXPECT_EQ(PascalTokens(text, ctmFirstLine)[0].text, "{ one");
    EXPECT_EQ(PascalTokens("// note", ctmWhole)[0].text, "// note");
    // Directives always carry their whole text.
    EXPECT_EQ(PascalTokens("{$IFDEF\n X}", ctmDelimiterOnly)[0].text, "{$IFDEF\r\n X}");
}

TEST(PascalTokenizer, CommentTrackingRecordsPosition) {
    auto t = TPascalTokenizer::CreateFromText("x := 1;\n  (* doc *)\ny { tail }");
    t->TrackComments = true;
    t->ReportNumbers = true;
    // The empty loop bodies read up to the next comment token.
    while (t->NextToken() != ttComment) {
    }
    EXPECT_EQ(t->LastCommentStyle(), csParenStar);
    EXPECT_TRUE(t->CommentFirstOnLine());
    EXPECT_EQ(t->CommentLineNr(), 2);
    EXPECT_EQ(t->CommentCol(), 3);
    while (t->NextToken() != ttComment) {
    }
    EXPECT_FALSE(t->CommentFirstOnLine());
    EXPECT_EQ(t->CommentCol(), 3);
}

TEST(PascalTokenizer, MultiLineStringIsOneToken) {
    const std::string text = "const S = '''\n  line 1\n\n  line 2\n  ''';\nX";
    auto toks = PascalTokens(text);
    // The six tokens are const, S, =, the string, ";" and X; the string runs from the opening '''
    // to the closing one with its lines kept.
    ASSERT_EQ(toks.size(), 6u);
    EXPECT_EQ(toks[3], (Tok{ttString, "'''\r\n  line 1\r\n\r\n  line 2\r\n  '''"}));
    EXPECT_EQ(toks[4], (Tok{ttSymbol, ";"}));
    EXPECT_EQ(toks[5].text, "X");
    // Without a closing run the old reading holds: an invalid token to the end of the line.
    auto open = PascalTokens("S = '''\nx");
    // The opener alone is invalid, and x on the next line is read normally.
    EXPECT_EQ(open[2], (Tok{ttInvalid, "'''"}));
    EXPECT_EQ(open[3].text, "x");
}

TEST(PascalTokenizer, IdentifiersEndAtTheLineEvenWhenTheTextGoesOn) {
    // Names are scanned up to the byte after their line where the text goes on (a line break or
    // a trailing NUL) and up to the line's end where it does not.
    const std::string a17(17, 'a'), b40(40, 'b');
    const struct {
        std::string text;
        std::vector<std::string> idents;
    } cases[] = {
        {"abc\ndef", {"abc", "def"}},
        {"abc\r\ndef\r\n", {"abc", "def"}},
        {a17 + "\r" + b40, {a17, b40}},
        {b40, {b40}},
        {"x " + b40 + "\n" + a17, {"x", b40, a17}},
        {"abc\xc3\xa4"
         "d_9 e",
         {"abc\xc3\xa4"
          "d_9",
          "e"}},
        {a17 + "_0123456789Z(", {a17 + "_0123456789Z"}},
        {std::string("abc\0\0", 5), {"abc"}},
    };
    for (const auto& c : cases) {
        // Only identifiers are collected; the last case ends in two NUL bytes, which do not extend
        // the name.
        std::vector<std::string> idents;
        for (const Tok& t : PascalTokens(c.text))
            if (t.kind == ttIdent) idents.push_back(t.text);
        EXPECT_EQ(idents, c.idents) << c.text;
    }
}

TEST(PascalLexing, NameRunsEndAtTheFirstOtherByteWhereverItStands) {
    // Every byte value at every place of a long name, read where the text goes on past the line
    // (and the line's terminator ends the run) and where only the line may be read.
    for (int c = 0; c < 256; ++c) {
        // The ASCII letter, digit or underscore test; any other byte, each non-ASCII byte
        // included, ends the run in these calls.
        const bool part =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        for (size_t at = 1; at < 40; ++at) {
            std::string line(40, 'x');
            line[at] = static_cast<char>(c);
            const std::string text = line + "\n" + std::string(40, 'y');
            // For example, "-" at place 5 ends the run there, while "q" lets it run to 40, the
            // line's end, even though the text goes on.
            const size_t expected = part ? line.size() : at;
            // The third argument is the line's end and the fourth how far the buffer may be read;
            // the calls read past the line, read only the line, and start at the changed byte.
            EXPECT_EQ(pascal_lexing::IdentPartEnd(text.data(), 0, 40, text.size()), expected)
                << c << " at " << at;
            EXPECT_EQ(pascal_lexing::IdentPartEnd(line.data(), 0, 40, 40), expected)
                << c << " at " << at;
            // Starting at a byte that is not part of a name gives that same place back, since the
            // run is empty.
            EXPECT_EQ(pascal_lexing::IdentPartEnd(text.data(), at, 40, text.size()),
                      part ? line.size() : at)
                << c << " from " << at;
        }
    }
}

// Records what the statement step tells of the tokens it passes.
struct TRecordingSink {
    std::string Stop; // the identifier to stop at
    // Every callback appends a word here, so each case compares one string.
    std::string Events;
    void Flush() {}
    void Reload() {}
    // A true return is what stops the step at the "stop" identifier.
    bool Ident(std::string_view word) {
        if (word == Stop) return true;
        Events += std::string(word) + ' ';
        return false;
    }
    // A symbol that is not single is shown with "+", as ":=" records ":+"; symbols and comments
    // both record their line.
    void Symbol(char c, bool single, int line) {
        Events += std::string(1, c) + (single ? "" : "+") + '@' + std::to_string(line) + ' ';
    }
    void Comment(bool firstOnLine, int line) {
        Events +=
            std::string(firstOnLine ? "first-" : "") + "comment@" + std::to_string(line) + ' ';
    }
};

TEST(PascalTokenizer, StatementStepPassesPlainTokensAndKeepsTheLastOne) {
    // Strings and numbers pass without events and never become the last token, while symbols can.
    // A directive or an unclosed comment ends the step without a stop. Start is a 0-based byte
    // offset in the line: the ";" in "A := B[1..2];" sits at 12.
    const struct {
        const char* Text;
        const char* Events;
        const char* Last; // the last token passed, as text@line:start
        const char* Next; // the current token after a stop, or what the full step reads next
    } cases[] = {
        {"A := B[1..2];\n  stop", "A :+@1 B [@1 .+@1 ]@1 ;@1 ", ";@1:12", "stop"},
        {"X 'it''s' #13 $1F Y", "X Y ", "Y@1:18", ""},
        {"X (* over\n lines *)\n\n stop", "X comment@1 ", "X@1:0", "stop"},
        {"X { over\n lines } Y { again\n } {$IFDEF D}", "X comment@1 Y comment@2 ", "Y@2:9",
         "{$IFDEF D}"},
        {"// note\n  { note }\n X // note\nstop", "first-comment@1 first-comment@2 X comment@3 ",
         "X@3:1", "stop"},
        {"A.B <> C >= D Größe", "A .@1 B <+@1 C >+@1 D ", "D@1:12", "Größe"},
        {"A { open\n", "A ", "A@1:0", "{"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        auto tok = TPascalTokenizer::CreateFromText(c.Text);
        tok->ReportNumbers = true;
        TRecordingSink sink{"stop", {}};
        TStatementToken last;
        const TTokenKind kind = tok->PassStatements(sink, true, last);
        EXPECT_EQ(sink.Events, c.Events) << c.Text;
        std::string lastText;
        if (last.Kind != ttNone)
            lastText = std::string(last.Text()) + '@' + std::to_string(last.Line) + ':' +
                       std::to_string(last.Start);
        EXPECT_EQ(lastText, c.Last) << c.Text;
        if (kind == ttIdent) {
            EXPECT_EQ(tok->Token(), c.Next) << c.Text;
        } else {
            // Lets the unclosed comment case read its "{" as a token instead of throwing.
            tok->AcceptInvalid = true;
            tok->NextToken();
            EXPECT_EQ(tok->Token(), c.Next) << c.Text;
        }
    }
}

TEST(PascalTokenizer, ColumnsCountCharacters) {
    auto t = TPascalTokenizer::CreateFromText("'äöü' x");
    t->NextToken();
    // Columns count characters, not bytes: after the five-character string Col is 6, and x starts
    // at column 7.
    EXPECT_EQ(t->Col(), 6);
    t->NextToken();
    EXPECT_EQ(t->TokenStartCol(), 7);
    EXPECT_EQ(t->TextOffset(), 8);
    // Whether a line is plain ASCII is decided line by line.
    const struct {
        std::string text;
        int tokens; // tokens read before the column is asked
        int col;
    } cases[] = {
        {"x\n'\xc3\xa4\xc3\xb6' y", 3, 6},
        {"'\xc3\xa4\xc3\xb6' x\nab y", 4, 4},
        {"'\xc3\xa4' x\n  {\n} y", 3, 3},
    };
    for (const auto& c : cases) {
        auto u = TPascalTokenizer::CreateFromText(c.text);
        for (int i = 0; i < c.tokens; ++i) u->NextToken();
        EXPECT_EQ(u->TokenStartCol(), c.col) << c.text;
    }
}

TEST(PascalTokenizer, BlankLinesFireEventAndEndGivesNone) {
    auto t = TPascalTokenizer::CreateFromText("\n  \n\t\n");
    int blanks = 0;
    t->OnBlankLine = [&](TVlmBaseTokenizer&) { ++blanks; };
    // The three blank lines, the tab-only one included, fire the event while the first call reads
    // to the end and returns ttNone.
    EXPECT_EQ(t->NextToken(), ttNone);
    EXPECT_EQ(blanks, 3);
}

TEST(PascalTokenizer, ErrorsFollowOptions) {
    auto t = TPascalTokenizer::CreateFromText("'open");
    // By default an unclosed string throws ETokenError, and RaiseAtEnd makes reading past the last
    // token throw ENoMoreTokens.
    EXPECT_THROW(t->NextToken(), ETokenError);
    auto u = TPascalTokenizer::CreateFromText("x");
    u->RaiseAtEnd = true;
    u->NextToken();
    EXPECT_THROW(u->NextToken(), ENoMoreTokens);
    std::string s;
    EXPECT_THROW(u->EndMark(s), EVlmToolsException);
}

TEST(PascalTokenizer, IgnoreSetSkipsKindsButNeverEndOrInvalid) {
    auto t = TPascalTokenizer::CreateFromText("a { c } 'x' 'open");
    t->AcceptInvalid = true;
    // ttInvalid and ttNone are never skipped even when in the set, so the unclosed string still
    // comes back and reading still ends.
    t->SetIgnoreSet(KindSet({ttComment, ttString, ttInvalid, ttNone}));
    EXPECT_EQ(Tokens(*t), (std::vector<Tok>{{ttIdent, "a"}, {ttInvalid, "'open"}}));
}

TEST(PascalTokenizer, MarkedTextIsNormalisedToOneLine) {
    auto t = TPascalTokenizer::CreateFromText("(A: Integer;\n    B:  string) ;");
    t->NextToken(); // (
    // Mark after "(" records a start; lines are joined with one space, while spaces within a line
    // are kept. With false the current ")" is left out, and with true the current ";" is included.
    t->Mark();
    while (!(t->NextToken() == ttSymbol && t->Token() == ")")) {
    }
    EXPECT_EQ(t->GetMarkedText(false), "A: Integer; B:  string");
    t->Mark();
    t->NextToken();
    EXPECT_EQ(t->GetMarkedText(true), ";");
}

TEST(PascalTokenizer, MarksJoinTheLinesTheySpan) {
    // The text between "(" and ")", whichever way its lines were passed: between tokens, inside
    // a comment, or from a list of lines.
    const struct {
        std::string text;
        std::string marked;
    } cases[] = {
        {"(  A: Integer  ) ;", "A: Integer"},
        {"(A {x\n  y} : Integer)", "A {x y} : Integer"},
        {"(A (* x\r\n\r\n y *) : Integer)", "A (* x y *) : Integer"},
        {"(A:\n\n  Integer)", "A: Integer"},
    };
    auto marked = [](TPascalTokenizer& t) {
        t.NextToken(); // (
        t.Mark();
        while (!(t.NextToken() == ttSymbol && t.Token() == ")")) {
        }
        return t.GetMarkedText(false);
    };
    for (const auto& c : cases) {
        auto t = TPascalTokenizer::CreateFromText(c.text);
        EXPECT_EQ(marked(*t), c.marked) << c.text;
    }
    const std::vector<std::string> lines = {"(A:", "  Integer)", "(B)"};
    // With lines from a vector, marking joins the lines it spans just as with text, and the second
    // mark starts at the next "(".
    auto t = TPascalTokenizer::CreateFromStrings(&lines);
    EXPECT_EQ(marked(*t), "A: Integer");
    EXPECT_EQ(marked(*t), "B");
}

TEST(PascalTokenizer, GotoLineAndSetColumn) {
    const std::vector<std::string> lines = {"a", "", "bb cc", "d"};
    auto t = TPascalTokenizer::CreateFromStrings(&lines);
    t->GotoLine(3, 4, true);
    EXPECT_EQ(t->NextToken(), ttIdent);
    EXPECT_EQ(t->Token(), "cc");
    // A blank target line lands on the next non-blank one.
    t->GotoLine(2, 1, false);
    EXPECT_EQ(t->LineNr(), 3);
    // A line past the end throws ENoMoreTokens and a negative one EVlmToolsException. A column
    // beyond the line stops one past its end, and SetColumn(0) gives column 1.
    EXPECT_THROW(t->GotoLine(9, 1, false), ENoMoreTokens);
    EXPECT_THROW(t->GotoLine(-1, 1, false), EVlmToolsException);
    auto s = TPascalTokenizer::CreateFromText("abc\ndef");
    s->GotoLine(2, 99, false);
    EXPECT_EQ(s->Col(), 4);
    s->SetColumn(0);
    EXPECT_EQ(s->Col(), 1);
}

TEST(PascalTokenizer, HostileInputEndsWithoutCrash) {
    std::string binary;
    // Because 131 is odd, i*131 masked to a byte passes every byte value, each of the 256
    // appearing 16 times in 4096 bytes.
    for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 131) & 0xFF));
    std::string deep(100000, '(');
    std::string longLine(10 * 1024 * 1024, 'a');
    longLine += " '";
    for (const std::string* text : {&binary, &deep, &longLine}) {
        auto t = TPascalTokenizer::CreateFromText(*text);
        t->AcceptInvalid = true;
        size_t count = 0;
        while (t->NextToken() != ttNone) ++count;
        EXPECT_GT(count, 0u);
    }
    // Many unclosed multi-line string openers stay linear.
    std::string quotes;
    for (int i = 0; i < 20000; ++i) quotes += "x = '''\n";
    auto t = TPascalTokenizer::CreateFromText(quotes);
    t->AcceptInvalid = true;
    size_t count = 0;
    while (t->NextToken() != ttNone) ++count;
    // Each line gives x, = and an invalid ''' opener, three tokens, so 20000 lines give 60000.
    EXPECT_EQ(count, 60000u);
}

TEST(CodeCompare, CompressAndSame) {
    // Spaces between symbols and names are dropped, but one space is kept between words and
    // between adjacent strings. SameCode ignores case for Pascal but not for C#, and it does not
    // ignore comments.
    EXPECT_EQ(CompressCode("a  :=  b", lanPascal), "a:=b");
    EXPECT_EQ(CompressCode("x+1", lanPascal), "x+1");
    EXPECT_EQ(CompressCode("array  of\n const", lanPascal), "array of const");
    EXPECT_EQ(CompressCode("'a' 'b'", lanPascal), "'a' 'b'");
    EXPECT_TRUE(SameCode("Foo ( a )", "foo(A)", lanPascal));
    EXPECT_FALSE(SameCode("Foo ( a )", "foo(A)", lanCSharp));
    EXPECT_FALSE(SameCode("a {x}", "a", lanPascal));
}

TEST(CSharpTokenizer, Shapes) {
    // Covers compound operators, hex and suffixed numbers, a verbatim string with a doubled quote
    // across a line, a "#" directive to the line end, "::" and "++".
    auto t = TCSharpTokenizer::CreateFromText(
        "x += 0x1F + 1.5e+3f; s = @\"a\"\"\nb\"; // c\n#if DEBUG\n/* d */ a::b ++ 10UL");
    t->ReportNumbers = true;
    t->AcceptInvalid = true;
    t->CommentTextMode = ctmWhole;
    EXPECT_EQ(Tokens(*t), (std::vector<Tok>{{ttIdent, "x"},
                                            {ttSymbol, "+="},
                                            {ttNumber, "0x1F"},
                                            {ttSymbol, "+"},
                                            {ttNumber, "1.5e+3f"},
                                            {ttSymbol, ";"},
                                            {ttIdent, "s"},
                                            {ttSymbol, "="},
                                            {ttString, "@\"a\"\"\r\nb\""},
                                            {ttSymbol, ";"},
                                            {ttComment, "// c"},
                                            {ttDirective, "#if DEBUG"},
                                            {ttComment, "/* d */"},
                                            {ttIdent, "a"},
                                            {ttSymbol, "::"},
                                            {ttIdent, "b"},
                                            {ttSymbol, "++"},
                                            {ttNumber, "10UL"}}));
}

TEST(PlainTextTokenizer, Shapes) {
    // A digit run ends at a letter, and "1." with no digit after the dot is invalid. "{" is a
    // plain symbol, and a second dot starts a new number ".5".
    auto t = TPlainTextTokenizer::CreateFromText("9lives x.5 1. { 2.25.5");
    t->ReportNumbers = true;
    t->AcceptInvalid = true;
    EXPECT_EQ(Tokens(*t), (std::vector<Tok>{{ttNumber, "9"},
                                            {ttIdent, "lives"},
                                            {ttIdent, "x"},
                                            {ttNumber, ".5"},
                                            {ttInvalid, "1."},
                                            {ttSymbol, "{"},
                                            {ttNumber, "2.25"},
                                            {ttNumber, ".5"}}));
}

// Both read the digits and the fraction alike; a `.` without a digit after it ends a C# number
// (member access) but makes a plain-text one malformed.
TEST(NumberTokens, ADotAfterTheDigitsIsMemberAccessInCSharpOnly) {
    auto cs = TCSharpTokenizer::CreateFromText("1.x 2.5");
    cs->ReportNumbers = true;
    cs->AcceptInvalid = true;
    EXPECT_EQ(
        Tokens(*cs),
        (std::vector<Tok>{{ttNumber, "1"}, {ttSymbol, "."}, {ttIdent, "x"}, {ttNumber, "2.5"}}));
    auto plain = TPlainTextTokenizer::CreateFromText("1.x 2.5");
    plain->ReportNumbers = true;
    plain->AcceptInvalid = true;
    EXPECT_EQ(Tokens(*plain),
              (std::vector<Tok>{{ttInvalid, "1."}, {ttIdent, "x"}, {ttNumber, "2.5"}}));
}

} // namespace
} // namespace wf
