/*
 * Tests the Pascal tokenizer helpers that read dotted generic names, type names, balanced bracket
 * text and generic parameter lists, and that skip brackets. Each tokenizer-based test builds a
 * tokenizer over a literal, sets it to skip comments, wraps it in a generics helper and then
 * checks two things: the text the helper returns, and the token the tokenizer stands on
 * afterwards. The helpers are expected to leave the tokenizer on the token that ends what they
 * read, such as the "(" after a name or the ";" after a type.
 */
#include "common/exceptions.h"
#include "engine/tokens/pascal_helpers.h"
#include "engine/tokens/pascal_tokenizer.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

// Owns both the tokenizer and the helper, and the helper gets a raw pointer to the tokenizer.
// Because helper is declared after tok, it is destroyed first, so the pointer it holds never
// outlives the tokenizer.
struct Fixture {
    explicit Fixture(const std::string& text) : tok(TPascalTokenizer::CreateFromText(text)) {
        tok->SetIgnoreSet(KindSet({ttComment}));
        helper = std::make_unique<TPascalGenericsTokenizerHelper>(tok.get(), nullptr);
    }
    std::unique_ptr<TPascalTokenizer> tok;
    std::unique_ptr<TPascalTokenizerHelper> helper;
};

TEST(PascalHelpers, NamePartsWithGenerics) {
    Fixture f("TDict<K, V>.TPair<T>.Add(");
    TNameParts parts;
    f.helper->ReadNameParts(parts, false, false);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].GenericText, "<K, V>");
    EXPECT_EQ(parts[0].Arity, 2);
    std::string s;
    // Joins only the first two parts and replaces each generic argument list by commas that show
    // its arity: two arguments give "<,>" and one gives "<>".
    TPascalTokenizerHelper::JoinNamePartsArity(parts, 2, s);
    EXPECT_EQ(s, "TDict<,>.TPair<>");
    TPascalTokenizerHelper::JoinNameParts(parts, 3, s);
    EXPECT_EQ(s, "TDict<K, V>.TPair<T>.Add");
    EXPECT_TRUE(f.tok->TokenIs("("));
}

TEST(PascalHelpers, TypeNameReadsGenericArguments) {
    Fixture f(": TList<TPair<string, Integer>>.TEnumerator;");
    f.tok->NextToken();
    std::string s;
    f.helper->ReadTypeName(s);
    EXPECT_EQ(s, "TList<TPair<string, Integer>>.TEnumerator");
    EXPECT_TRUE(f.tok->TokenIs(";"));
}

TEST(PascalHelpers, BalancedTextCountsParamsAndKeepsGreaterEqualOpen) {
    Fixture f("(A: Integer; [Ref] B: array of const; C: TFoo<X, Y>) rest");
    f.tok->NextToken();
    std::string text;
    int count = 0;
    f.helper->ReadBalanced('(', ')', text, false, count);
    EXPECT_EQ(text, "A: Integer; [Ref] B: array of const; C: TFoo<X, Y>");
    EXPECT_EQ(count, 2); // the comma inside <...> is at depth 1 of parentheses
    Fixture g("<T>=class end>");
    g.tok->NextToken();
    // The text is read after the opening "<", so the ">" of ">=" stays in the text and only the
    // lone ">" after end closes the list.
    g.helper->ReadBalanced('<', '>', text, false, count);
    EXPECT_EQ(text, "T>=class end");
}

TEST(PascalHelpers, GenericParamListText) {
    TGenericParamList list;
    TPascalGenericParamParser::Parse("<T, U: class, constructor; [Weak] V; W: TFoo<T>>", list);
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Params(1).Constraints, "class, constructor");
    EXPECT_EQ(list.Params(2).Attributes, "[Weak] ");
    EXPECT_EQ(list.Params(3).Constraints, "TFoo<T>");
    EXPECT_EQ(list.Params(0).Constraints, "class, constructor"); // T and U share their group
    EXPECT_EQ(list.Text(), "<T, U: class, constructor; [Weak] V; W: TFoo<T>>");
    TPascalGenericParamParser::Parse("  ", list);
    EXPECT_EQ(list.Count(), 0);
    // Text without enclosing angle brackets, and a trailing comma with no name after it, both
    // throw.
    EXPECT_THROW(TPascalGenericParamParser::Parse("T, U", list), EGenericParamListError);
    EXPECT_THROW(TPascalGenericParamParser::Parse("<T,>", list), EGenericParamListError);
}

TEST(PascalHelpers, SkipBracketsAndErrors) {
    Fixture f("[A[B], C] x");
    f.tok->NextToken();
    // Called with 1 after the opening "[" has been read; the nested [B] is passed over, and the
    // next token read is the identifier x.
    f.helper->SkipBrackets(1);
    EXPECT_EQ(f.tok->NextToken(), ttIdent);
    Fixture g("[A ");
    g.tok->NextToken();
    // Text that ends before the bracket closes gives EAbort rather than a token error.
    EXPECT_THROW(g.helper->SkipBrackets(1), EAbort);
}

} // namespace
} // namespace wf
