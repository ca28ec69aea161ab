#pragma once
// Evaluates the boolean expressions of $IF and $ELSEIF directives:
//   expression = and-term { OR and-term }; and-term = factor { AND factor };
//   factor = { NOT } ( "(" expression ")" | term ).
// A term is the run of tokens up to the next AND, OR, NOT or unmatched ")"; its text without
// blanks goes to the term callback, which decides its value.
#include "common/exceptions.h"
#include "engine/tokens/base_tokenizer.h"

#include <functional>
#include <string>
#include <vector>

namespace wf {

// A malformed conditional or expression; carries the formatted message.
class ECompilationConditionError : public EVlmToolsException {
public:
    using EVlmToolsException::EVlmToolsException;
};

class TBooleanExpressionEvaluator {
public:
    using TTermCallback = std::function<bool(const std::string& term)>;

    // The tokenizer is positioned just before the expression; it is read to its end.
    explicit TBooleanExpressionEvaluator(TVlmBaseTokenizer& tokenizer) : tokenizer_(tokenizer) {}

    // Without a callback every term is false.
    TTermCallback OnTerm;

    // Raises ECompilationConditionError with "incomplete expression", "")" expected" or, for
    // brackets nested deeper than kMaxNesting, "Expression nesting too deep".
    bool Evaluate();

    // Each level of brackets costs a few stack frames; the bound keeps a hostile directive
    // from exhausting the stack.
    static constexpr int kMaxNesting = 500;

private:
    struct Tok {
        TTokenKind kind;
        std::string text;
    };
    bool Expression();
    bool AndTerm();
    bool Factor();
    bool Term();
    bool AtKeyword(std::string_view word) const;
    bool AtSymbol(std::string_view s) const;

    TVlmBaseTokenizer& tokenizer_;
    std::vector<Tok> tokens_;
    size_t pos_ = 0;
    int depth_ = 0;
};

} // namespace wf
