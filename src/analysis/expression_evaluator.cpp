/*
 * Evaluates a boolean directive expression by recursive descent over a token list. Evaluate first
 * drains the tokenizer into tokens_, skipping comments. Expression, AndTerm and Factor then handle
 * OR, AND and NOT or brackets, in rising precedence, and Term passes each remaining run of tokens
 * to OnTerm. pos_ is the cursor shared by all of them, and depth_ counts the open brackets.
 */
#include "analysis/expression_evaluator.h"

#include "common/format.h"
#include "common/text.h"

namespace wf {

bool TBooleanExpressionEvaluator::Evaluate() {
    // Resets the token list, the cursor and the nesting count, so state left by an earlier call,
    // even a failed one, has no effect.
    tokens_.clear();
    pos_ = 0;
    depth_ = 0;
    for (;;) {
        TTokenKind k = tokenizer_.NextToken();
        if (k == ttNone) break;
        if (k == ttComment) continue;
        tokens_.push_back({k, std::string(tokenizer_.Token())});
    }
    bool value = Expression();
    // Leftover tokens mean the parse stopped early, for example at the stray ")" in "A )".
    if (pos_ < tokens_.size()) throw ECompilationConditionError("incomplete expression");
    return value;
}

bool TBooleanExpressionEvaluator::AtKeyword(std::string_view word) const {
    return pos_ < tokens_.size() && tokens_[pos_].kind == ttIdent &&
           SameText(tokens_[pos_].text, word);
}

bool TBooleanExpressionEvaluator::AtSymbol(std::string_view s) const {
    return pos_ < tokens_.size() && tokens_[pos_].kind == ttSymbol && tokens_[pos_].text == s;
}

bool TBooleanExpressionEvaluator::Expression() {
    bool value = AndTerm();
    while (AtKeyword("OR")) {
        ++pos_;
        bool right = AndTerm(); // both sides are always evaluated
        value = value || right;
    }
    return value;
}

bool TBooleanExpressionEvaluator::AndTerm() {
    bool value = Factor();
    // AND binds tighter than OR, so "A OR B AND C" is A || (B && C).
    while (AtKeyword("AND")) {
        ++pos_;
        bool right = Factor();
        value = value && right;
    }
    return value;
}

bool TBooleanExpressionEvaluator::Factor() {
    // A run of NOTs is counted, not nested: only brackets open a level.
    bool negate = false;
    for (; AtKeyword("NOT"); ++pos_) negate = !negate;
    if (AtSymbol("(")) {
        // The check comes before the increment, so exactly kMaxNesting levels of brackets are
        // accepted.
        if (depth_ == kMaxNesting) throw ECompilationConditionError("Expression nesting too deep");
        ++pos_;
        ++depth_;
        bool value = Expression();
        --depth_;
        if (!AtSymbol(")")) throw ECompilationConditionError(Format("\"%s\" expected", ")"));
        ++pos_;
        // Comparing with != flips the value only after an odd number of NOTs, so "NOT NOT X" is X.
        return value != negate;
    }
    return Term() != negate;
}

bool TBooleanExpressionEvaluator::Term() {
    std::string text;
    int depth = 0;
    while (pos_ < tokens_.size()) {
        const Tok& t = tokens_[pos_];
        // Keywords end a term only at the term's own bracket depth 0. This keeps "DEFINED(X)" as
        // one term, while a ")" that the term did not open ends it and is left to Factor.
        if (depth == 0 && (AtKeyword("AND") || AtKeyword("OR") || AtKeyword("NOT"))) break;
        if (t.kind == ttSymbol && t.text == "(") ++depth;
        if (t.kind == ttSymbol && t.text == ")") {
            if (depth == 0) break;
            --depth;
        }
        // Tokens are joined with spaces and control characters dropped: "CompilerVersion >= 20"
        // reaches OnTerm as "CompilerVersion>=20".
        for (char c : t.text)
            if (static_cast<unsigned char>(c) > 32) text += c;
        ++pos_;
    }
    return OnTerm ? OnTerm(text) : false;
}

} // namespace wf
