/*
 * Tests the Pascal preprocessor together with the compiler context it evaluates against. The
 * Preprocess helper runs a TPascalPreprocessor over a string using a copy of a given context. It
 * collects every OnError message instead of letting it throw, serves include files from an
 * in-memory map, and joins the active tokens with blanks. Each test can then compare one string of
 * surviving text and a list of messages. The CompilerContext tests cover version symbols, defines,
 * switches and version-name parsing; the Preprocessor tests cover conditionals, switch directives,
 * includes, and the bounds on expression depth and include count.
 */
#include "analysis/preprocessor.h"
#include "common/format.h"

#include <gtest/gtest.h>

#include <map>

namespace wf {
namespace {

struct Outcome {
    std::string tokens; // active tokens joined by blanks
    std::vector<std::string> errors;
};

// Setting OnError lets processing go on after an error. Without a handler the preprocessor throws,
// as ErrorsCarryThePositionOrRaise shows.
Outcome Preprocess(const std::string& text, const TCompilerContext& context = {},
                   const std::map<std::string, std::string>& includes = {}) {
    TPascalPreprocessor pp(text, "main.pas");
    // Assign copies the context, so directives in the text never change the caller's context, and
    // each call starts from the given state.
    pp.Context().Assign(context);
    Outcome run;
    pp.OnError = [&](const std::string& msg) { run.errors.push_back(msg); };
    // Returning false means not found. With this handler a missing include is skipped without any
    // message, as IncludeFiles expects.
    pp.OnInclude = [&](const std::string& name, TIncludedFile& file) {
        auto it = includes.find(name);
        if (it == includes.end()) return false;
        // The map key becomes the file's name; IncludeCyclesStop relies on it matching the root
        // name main.pas.
        file = {it->first, it->second};
        return true;
    };
    // ttNone ends the stream. Directives that the preprocessor consumes, such as conditionals and
    // switches, produce no token.
    while (pp.NextToken() != ttNone) {
        if (!run.tokens.empty()) run.tokens += ' ';
        run.tokens += pp.Token();
    }
    return run;
}

// The text of the first error up to its position suffix.
std::string ErrorText(const Outcome& run) {
    if (run.errors.empty()) return {};
    // When there is no position suffix, find returns npos and substr keeps the whole message.
    return run.errors[0].substr(0, run.errors[0].find(" at line "));
}

TEST(CompilerContext, VersionsAndPredefinedSymbols) {
    TCompilerContext c; // Delphi 2007 by default
    EXPECT_TRUE(c.GetIsDefined("VER185"));
    // Lookup ignores case, and the default context defines VER180 as well as VER185.
    EXPECT_TRUE(c.GetIsDefined("ver180"));
    EXPECT_FALSE(c.GetIsDefined("VER200"));
    EXPECT_FALSE(c.GetIsDefined("UNICODE"));
    EXPECT_FALSE(c.GetIsDefined("CLR"));
    for (const char* s : {"MSWINDOWS", "Win32", "CPU386", "ConditionalExpressions"})
        EXPECT_TRUE(c.GetIsDefined(s)) << s;

    // Changing the version replaces the symbols: VER180 goes away and CLR appears.
    c.SetCompilerVersion(dcmpDelphi2007Net);
    EXPECT_TRUE(c.GetIsDefined("VER190"));
    EXPECT_FALSE(c.GetIsDefined("VER180"));
    EXPECT_TRUE(c.GetIsDefined("CLR"));

    c.SetCompilerVersion(dcmpDelphiXE5Win32);
    EXPECT_TRUE(c.GetIsDefined("UNICODE"));
    EXPECT_TRUE(c.GetIsDefined("VER260"));

    c.SetCompilerVersion(dcmpDelphi6);
    // Unlike the default context, dcmpDelphi6 leaves this symbol undefined.
    EXPECT_FALSE(c.GetIsDefined("CONDITIONALEXPRESSIONS"));
}

TEST(CompilerContext, DefinesAreSortedCaseInsensitiveAndUnique) {
    TCompilerContext c;
    // Blanks are trimmed and empty entries dropped. DEBUG folds into the first spelling, debug,
    // and the output is sorted ignoring case, which puts Zed after debug.
    c.SetDefines(" Zed;debug;DEBUG; alpha ;;");
    EXPECT_EQ(c.Defines(), "alpha;debug;Zed");
    c.SetIsDefined("Beta", true);
    // Undefining matches any case, so ZED removes Zed.
    c.SetIsDefined("ZED", false);
    EXPECT_EQ(c.Defines(), "alpha;Beta;debug");
    EXPECT_TRUE(c.GetIsDefined("BETA"));

    TCompilerContext copy;
    copy.Assign(c);
    // Clearing the source leaves the copy intact, so Assign copies rather than shares.
    c.Clear();
    EXPECT_EQ(copy.Defines(), "alpha;Beta;debug");
    EXPECT_EQ(c.Defines(), "");
}

TEST(CompilerContext, SwitchTextRoundTrips) {
    TCompilerContext c;
    const std::string defaults =
        "{$A8,B-,C+,D+,E-,F-,G+,H+,I+,J-,K-,L+,M-,N+,O+,P+,Q-,R-,S-,T-,U-,V+,W-,X+,YD,Z1}";
    EXPECT_EQ(c.CompilerSwitches(), defaults);
    // Only the listed letters change. A and Z take numbers, R and Q take + or -, and Y takes -.
    c.SetCompilerSwitches("{$A4,R+,Q+,Y-,Z2}");
    EXPECT_EQ(c.GetSwitches('A'), 4);
    // Letter lookup ignores case; the text is the upper-case letter followed by the value's form.
    EXPECT_EQ(c.GetSwitchAsStr('r'), "R+");
    EXPECT_EQ(c.GetSwitchAsStr('Y'), "Y-");
    EXPECT_EQ(c.GetSwitchAsStr('Z'), "Z2");
    TCompilerContext other;
    // Feeding one context's switch text into another reproduces it exactly.
    other.SetCompilerSwitches(c.CompilerSwitches());
    EXPECT_EQ(other.CompilerSwitches(), c.CompilerSwitches());
    c.Clear();
    // Clear restores the default switches, not an empty set.
    EXPECT_EQ(c.CompilerSwitches(), defaults);
}

TEST(CompilerContext, ParsesVersionNames) {
    TCompilerVersion v{};
    ASSERT_TRUE(ParseCompilerVersion("dcmpDelphiXE5Win32", v));
    EXPECT_EQ(v, dcmpDelphiXE5Win32);
    // A short name such as xe2 maps to the Win32 variant, and a version number such as 18.5 is
    // accepted as well.
    ASSERT_TRUE(ParseCompilerVersion("xe2", v));
    EXPECT_EQ(v, dcmpDelphiXE2Win32);
    ASSERT_TRUE(ParseCompilerVersion("Delphi7", v));
    EXPECT_EQ(v, dcmpDelphi7);
    ASSERT_TRUE(ParseCompilerVersion("18.5", v));
    EXPECT_EQ(v, dcmpDelphi2007Win32);
    // An unknown name and an unknown number are both rejected.
    EXPECT_FALSE(ParseCompilerVersion("Delphi3", v));
    EXPECT_FALSE(ParseCompilerVersion("19", v));

    // Versions after XE7, by release name, short name and number.
    const std::pair<const char*, TCompilerVersion> newer[] = {
        {"XE8", dcmpDelphiXE8Win32},
        {"Seattle", dcmpDelphi10SeattleWin32},
        {"berlin", dcmpDelphi101BerlinWin32},
        {"32", dcmpDelphi102TokyoWin32},
        {"Rio", dcmpDelphi103RioWin32},
        {"Sydney", dcmpDelphi104SydneyWin32},
        {"104Sydney", dcmpDelphi104SydneyWin32},
        {"Alexandria", dcmpDelphi11AlexandriaWin32},
        {"dcmpDelphi12AthensWin32", dcmpDelphi12AthensWin32},
    };
    for (const auto& [name, version] : newer) {
        ASSERT_TRUE(ParseCompilerVersion(name, v)) << name;
        EXPECT_EQ(v, version) << name;
    }
    // The names are joined by comma and blank, with the oldest first and the newest last.
    EXPECT_EQ(CompilerVersionNames().substr(0, 10), "4, 5, 6, 7");
    EXPECT_TRUE(CompilerVersionNames().ends_with("XE7, XE8, Seattle, Berlin, Tokyo, Rio, Sydney, "
                                                 "Alexandria, Athens"))
        << CompilerVersionNames();
}

TEST(CompilerContext, NewerVersionsDefineTheirSymbolsAndCloseIfWithEndif) {
    TCompilerContext c;
    c.SetCompilerVersion(dcmpDelphi104SydneyWin32);
    EXPECT_TRUE(c.GetIsDefined("VER340"));
    EXPECT_TRUE(c.GetIsDefined("UNICODE"));
    // For this version ENDIF closes an IF and IFEND still does, and CompilerVersion >= 34 holds.
    Outcome run = Preprocess("{$IF CompilerVersion >= 34} a {$ENDIF} b {$IF True} c {$IFEND} d", c);
    EXPECT_EQ(run.tokens, "a b c d");
    EXPECT_TRUE(run.errors.empty());
}

TEST(Preprocessor, ConditionsAgainstTheDefaultContext) {
    TCompilerContext debug;
    debug.SetDefines("DEBUG");
    struct Case {
        const char* condition;
        bool active;
        const TCompilerContext* context;
    };
    TCompilerContext plain;
    TCompilerContext sizeKnown;
    // Makes SizeOf(Integer)=4 count as true. The case below writes it with blanks around = and
    // still matches.
    sizeKnown.SetIfExpressions("SizeOf(Integer)=4");
    const Case cases[] = {
        {"{$IFDEF VER185}", true, &plain},
        {"{$IFDEF VER180}", true, &plain},
        {"{$IFDEF UNICODE}", false, &plain},
        {"{$IFNDEF UNICODE}", true, &plain},
        {"{$IF CompilerVersion >= 18.5}", true, &plain},
        {"{$IF CompilerVersion > 18.5}", false, &plain},
        {"{$IF CompilerVersion >= 0}", false, &plain},
        {"{$IF CompilerVersion <> 20}", true, &plain},
        {"{$IF CompilerVersion >= abc}", false, &plain},
        {"{$IF Defined(DEBUG) and not Defined(RELEASE)}", true, &debug},
        {"{$IF Defined(DEBUG) and not Defined(RELEASE)}", false, &plain},
        {"{$IF not (Defined(RELEASE) or Defined(DEBUG))}", true, &plain},
        {"{$IF SizeOf(Integer) = 4}", false, &plain},
        {"{$IF SizeOf(Integer) = 4}", true, &sizeKnown},
        {"{$IF Declared(Foo)}", false, &plain},
        {"{$IF True}", true, &plain},
        {"{$IFOPT R-}", true, &plain},
        {"{$IFOPT H+}", true, &plain},
        {"{$IFOPT Q+}", false, &plain},
        {"(*$IFDEF MSWINDOWS*)", true, &plain},
    };
    for (const auto& c : cases) {
        // The appended ELSE shows which branch ran: yes for an active condition, no for an
        // inactive one.
        std::string text = std::string(c.condition) + " yes {$ELSE} no {$ENDIF}{$IFEND}";
        Outcome run = Preprocess(text, *c.context);
        // IF pairs with IFEND, the others with ENDIF: exactly one of the closers is unmatched.
        EXPECT_EQ(run.tokens, c.active ? "yes" : "no") << c.condition;
        EXPECT_EQ(ErrorText(run), "Unmatched conditional define") << c.condition;
    }
}

TEST(Preprocessor, ElseIfTakesTheFirstTrueBranch) {
    TCompilerContext c;
    c.SetDefines("B;C");
    // B and C are both defined, but only the first true branch, b, is taken; the later ELSEIF and
    // ELSE are skipped.
    Outcome run = Preprocess("{$IF Defined(A)} a {$ELSEIF Defined(B)} b {$ELSEIF Defined(C)} c "
                             "{$ELSE} d {$IFEND} end",
                             c);
    EXPECT_EQ(run.tokens, "b end");
    EXPECT_TRUE(run.errors.empty());
}

TEST(Preprocessor, InactiveBlocksStayInactiveAndPairUp) {
    // The DEFINE X inside the inactive block never takes effect, so the later IFDEF X is off.
    // Conditionals nested in an inactive block pair among themselves, so the outer ELSE still
    // matches IFDEF NOPE.
    Outcome run = Preprocess("{$IFDEF NOPE} {$DEFINE X} {$IFDEF X} a {$ELSE} b {$ENDIF} c {$ENDIF}"
                             "{$IFDEF X} x {$ENDIF} {$IFDEF NOPE}{$IFDEF Y}{$ELSE} inner {$ENDIF}"
                             "{$ELSE} outer {$ENDIF} done");
    EXPECT_EQ(run.tokens, "outer done");
    EXPECT_TRUE(run.errors.empty());
}

TEST(Preprocessor, DefineAndUndefInActiveCode) {
    // DEFINE and UNDEF ignore case: Feature, FEATURE and feature are one symbol.
    Outcome run = Preprocess("{$DEFINE Feature} {$IFDEF FEATURE} on {$ENDIF} {$UNDEF feature} "
                             "{$IFDEF Feature} still {$ELSE} off {$ENDIF}");
    EXPECT_EQ(run.tokens, "on off");
}

TEST(Preprocessor, MalformedConditionalsReportAndKeepTheStack) {
    struct Case {
        const char* text;
        const char* error;
        const char* tokens;
    };
    // With the default context ENDIF cannot close an IF, so the first case's b stays inside the
    // inactive IF. After a malformed IFDEF, IFNDEF or IFOPT the text stays active. A malformed IF
    // expression drops its branch, and the text after IFEND is kept.
    const Case cases[] = {
        {"{$IF X} a {$ENDIF} b {$IFEND} c", "Unmatched conditional define", "c"},
        {"{$IFDEF MSWINDOWS} a {$IFEND} b {$ENDIF} c", "Unmatched conditional define", "a b c"},
        {"a {$ELSE} b", "Unmatched ELSE", "a b"},
        {"{$IFDEF MSWINDOWS} a {$ELSEIF True} b {$ENDIF}", "Unmatched ELSEIF", "a b"},
        {"a {$ENDIF} b", "Unmatched conditional define", "a b"},
        {"{$IFDEF} a", "Bad IFDEF condition", "a"},
        {"{$IFNDEF 12} a", "Bad IFNDEF condition", "a"},
        {"{$IFOPT RR+} a", "Bad IFOPT condition", "a"},
        {"{$IFOPT R} a", "Bad IFOPT condition", "a"},
        {"{$IF (Defined(A)} a {$IFEND} b", "\")\" expected", "b"},
        {"{$IF Defined(A))} a {$IFEND} b", "incomplete expression", "b"},
    };
    for (const auto& c : cases) {
        Outcome run = Preprocess(c.text);
        EXPECT_EQ(ErrorText(run), c.error) << c.text;
        EXPECT_EQ(run.tokens, c.tokens) << c.text;
    }
}

TEST(Preprocessor, ErrorsCarryThePositionOrRaise) {
    // The source line "  x {$ELSE}" puts the directive at columns 5 to 11, so the column is 12,
    // one past it. The quoted line is shown without its leading blanks.
    Outcome run = Preprocess("unit A;\n  x {$ELSE}\n");
    ASSERT_EQ(run.errors.size(), 1u);
    EXPECT_EQ(run.errors[0], "Unmatched ELSE at line 2; column 12\r\nx {$ELSE}");

    // No OnError handler is set, so the unmatched ENDIF throws out of NextToken.
    TPascalPreprocessor pp("{$ENDIF}");
    EXPECT_THROW(pp.NextToken(), ECompilationConditionError);
}

TEST(Preprocessor, EndifClosesIfFromXE4On) {
    TCompilerContext xe5;
    xe5.SetCompilerVersion(dcmpDelphiXE5Win32);
    // For XE5 the ENDIF closes the IF without an error, and the false branch a is dropped.
    Outcome run = Preprocess("{$IF Defined(NOPE)} a {$ENDIF} b", xe5);
    EXPECT_EQ(run.tokens, "b");
    EXPECT_TRUE(run.errors.empty());
}

TEST(Preprocessor, UnclosedConditionalsAreIgnoredAtTheEnd) {
    // An IFDEF still open at the end of the text is not reported.
    Outcome run = Preprocess("a {$IFDEF MSWINDOWS} b");
    EXPECT_EQ(run.tokens, "a b");
    EXPECT_TRUE(run.errors.empty());
}

TEST(Preprocessor, SwitchDirectives) {
    struct Case {
        const char* text;
        char letter;
        int value;
    };
    // A + switch reads 1 and a - switch 0, except A, where + gives 8 and - gives 1. MINENUMSIZE 8
    // is expected to read 4, Y keeps the letter D itself, and a switch inside an inactive block
    // leaves R at 0.
    const Case cases[] = {
        {"{$R-,Q+}", 'Q', 1},
        {"{$R+,Q+}", 'R', 1},
        {"{$A4}", 'A', 4},
        {"{$A+}", 'A', 8},
        {"{$A-}", 'A', 1},
        {"{$ALIGN OFF}", 'A', 1},
        {"{$ALIGN ON}", 'A', 8},
        {"{$ALIGN 2}", 'A', 2},
        {"{$MINENUMSIZE 4}", 'Z', 4},
        {"{$MINENUMSIZE 8}", 'Z', 4},
        {"{$Z+}", 'Z', 4},
        {"{$RANGECHECKS ON}", 'R', 1},
        {"{$LONGSTRINGS OFF}", 'H', 0},
        {"{$YD}", 'Y', 'D'},
        {"{$Y-}", 'Y', 0},
        {"{$IFDEF NOPE}{$R+}{$ENDIF}", 'R', 0},
    };
    for (const auto& c : cases) {
        // No context is assigned, so the preprocessor's own context takes the switch. Each text is
        // only directives, so no token should come out.
        TPascalPreprocessor pp(c.text);
        while (pp.NextToken() != ttNone) ADD_FAILURE() << "switch returned as token: " << c.text;
        EXPECT_EQ(pp.Context().GetSwitches(c.letter), c.value) << c.text;
    }
    // A long switch name without a valid operand and unknown directives come back as tokens.
    Outcome run = Preprocess("{$RANGECHECKS MAYBE} {$R *.res} {$WARNINGS OFF}");
    EXPECT_EQ(run.tokens, "{$RANGECHECKS MAYBE} {$R *.res} {$WARNINGS OFF}");
    // IFOPT sees switches changed in the text.
    EXPECT_EQ(Preprocess("{$R+}{$IFOPT R+} on {$ENDIF}").tokens, "on");
}

TEST(Preprocessor, IncludeFiles) {
    std::map<std::string, std::string> files = {
        {"defs.inc", "{$DEFINE FROM_INC} inc1 inc2"},
        {"Mixed Case.inc", "spaced"},
    };
    // defs.inc defines FROM_INC, so c is active. The quoted name keeps its blank. The missing.inc
    // inside the inactive block is never requested, and the active one is skipped silently under
    // this handler.
    Outcome run =
        Preprocess("a {$I defs.inc} b {$IFDEF FROM_INC} c {$ENDIF} {$INCLUDE 'Mixed Case.inc'}"
                   " {$IFDEF NOPE}{$I missing.inc}{$ENDIF} {$I missing.inc} d",
                   {}, files);
    EXPECT_EQ(run.tokens, "a inc1 inc2 b c spaced d");
    EXPECT_TRUE(run.errors.empty());
}

TEST(Preprocessor, IncludeCyclesStop) {
    std::map<std::string, std::string> files = {
        {"a.inc", "a1 {$I b.inc} a2"},
        {"b.inc", "b1 {$I a.inc} b2"},
        {"main.pas", "again"},
    };
    // The chain a.inc, b.inc, a.inc is cut at the second a.inc, and main.pas is refused because it
    // is the text being read. Each refusal adds one error, and the text around it still flows.
    Outcome run = Preprocess("start {$I a.inc} {$I main.pas} end", {}, files);
    EXPECT_EQ(run.tokens, "start a1 b1 b2 a2 end");
    ASSERT_EQ(run.errors.size(), 2u);
    EXPECT_EQ(ErrorText(run), "Include file \"a.inc\" includes itself");
    EXPECT_EQ(run.errors[1].substr(0, run.errors[1].find(" at ")),
              "Include file \"main.pas\" includes itself");
}

// Expressions of any length are read without a frame per operator: a run of NOTs is counted,
// and brackets deeper than the bound end the condition with a message, as other malformed ones.
TEST(Preprocessor, DeepExpressionsAreBounded) {
    // 300000 NOTs is an even count, so the condition equals Defined(NOPE), which is false. One
    // more NOT makes it true.
    std::string nots;
    for (int i = 0; i < 300000; ++i) nots += "NOT ";
    EXPECT_EQ(Preprocess("{$IF " + nots + "Defined(NOPE)} even {$IFEND} b").tokens, "b");
    EXPECT_EQ(Preprocess("{$IF NOT " + nots + "Defined(NOPE)} odd {$IFEND} b").tokens, "odd b");

    const int limit = TBooleanExpressionEvaluator::kMaxNesting;
    auto nested = [](int depth) {
        return std::string(size_t(depth), '(') + "Defined(MSWINDOWS)" +
               std::string(size_t(depth), ')');
    };
    // Exactly kMaxNesting brackets still evaluate normally.
    Outcome atLimit = Preprocess("{$IF " + nested(limit) + "} a {$IFEND} b");
    EXPECT_EQ(atLimit.tokens, "a b");
    EXPECT_TRUE(atLimit.errors.empty());
    // Both one past the bound and a far deeper nesting fail the same way.
    for (int depth : {limit + 1, 100000}) {
        const std::string directive = "{$IF " + nested(depth) + "}";
        Outcome run = Preprocess("x\n  " + directive + " a {$ELSE} b {$IFEND} c");
        EXPECT_EQ(run.tokens, "x b c") << depth; // taken as false
        ASSERT_EQ(run.errors.size(), 1u) << depth;
        // The place is the directive's, as for the other errors of a condition.
        EXPECT_EQ(run.errors[0].substr(0, run.errors[0].find("\r\n")),
                  Format("Expression nesting too deep at line 2; column %d",
                         static_cast<int>(directive.size()) + 3));
    }
}

// Include files that each include the next twice would ask for 2^depth files: the count is
// bounded, reported once, and the text after them is still read.
TEST(Preprocessor, IncludeCountIsBounded) {
    std::map<std::string, std::string> files;
    // Forty levels with two includes each would need 2^39 reads of leaf, far beyond
    // kMaxIncludeCount.
    const int depth = 40;
    for (int i = 0; i < depth; ++i)
        files["i" + std::to_string(i) + ".inc"] =
            i + 1 < depth ? Format("{$I i%d.inc}{$I i%d.inc}", i + 1, i + 1) : "leaf";
    Outcome run = Preprocess("a {$I i0.inc} b", {}, files);
    // The first includes succeed, so leaf leads the output, and b after i0.inc still comes out.
    EXPECT_TRUE(run.tokens.starts_with("a leaf leaf"));
    EXPECT_TRUE(run.tokens.ends_with("leaf b"));
    // Only one error is expected, even though many more includes are refused.
    ASSERT_EQ(run.errors.size(), 1u);
    const std::string error = ErrorText(run);
    EXPECT_TRUE(error.starts_with("Include file \"i")) << error;
    EXPECT_TRUE(error.ends_with(Format("\" not read: more than %d include files read for one "
                                       "source; the rest are skipped",
                                       static_cast<int>(TPascalPreprocessor::kMaxIncludeCount))))
        << error;
}

TEST(Preprocessor, ReadsQualifiedIdentifiers) {
    // The inactive 'Bad.' between the parts is dropped, which gives System.SysUtils, and the comma
    // that ends the name is left as the token. 'Foo.' followed by ';' is not a complete name, so
    // the second read fails and leaves ';'.
    TPascalPreprocessor pp("System.{$IFDEF NOPE}Bad.{$ENDIF}SysUtils, Foo. ;");
    std::string name;
    ASSERT_TRUE(pp.ReadQualifiedIdent(name));
    EXPECT_EQ(name, "System.SysUtils");
    EXPECT_EQ(pp.Token(), ",");
    EXPECT_FALSE(pp.ReadQualifiedIdent(name));
    EXPECT_EQ(pp.Token(), ";");
}

} // namespace
} // namespace wf
