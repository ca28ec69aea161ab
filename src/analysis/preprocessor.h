#pragma once
// A filter over the Pascal tokenizer that interprets conditional compilation, include files,
// defines and switches against a simulated compiler, and hands out only the tokens of active code.
#include "analysis/compiler_context.h"
#include "analysis/expression_evaluator.h"
#include "engine/tokens/pascal_tokenizer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wf {

// What an include callback hands back for a file it could supply.
struct TIncludedFile {
    std::string FileName; // full name, used to notice a file that includes itself
    std::string Text;
};

class TPascalPreprocessor {
public:
    using TErrorCallback = std::function<void(const std::string& message)>;
    using TIncludeCallback = std::function<bool(const std::string& name, TIncludedFile& file)>;

    // `fileName` names the source for include-cycle checks and for the include callback.
    explicit TPascalPreprocessor(std::string sourceText, std::string fileName = {});
    ~TPascalPreprocessor();

    TCompilerContext& Context() { return context_; }

    // The kind of the next token of active code (ttNone at the end of all input).
    TTokenKind NextToken();
    std::string_view Token() const { return current().Token(); }
    TTokenKind TokenKind() const { return current().TokenKind(); }
    int LineNr() const { return current().LineNr(); }
    int Col() const { return current().Col(); }
    // File of the tokenizer on top (the source itself or the innermost include file).
    const std::string& CurrentFileName() const { return sources_.back().fileName; }

    // The next active token must be an identifier; ".ident" continuations are appended. False
    // when the name is missing or ends with a dangling "."; the token after the name is current.
    bool ReadQualifiedIdent(std::string& name);
    // True when the next active token is the symbol `s`.
    bool ExpectSymbol(std::string_view s);

    bool Active() const { return active_; }
    size_t ConditionDepth() const { return conditions_.size(); }

    // Formats "%s at line %d; column %d\r\n%s" and hands it to the error callback, or raises
    // ECompilationConditionError without one.
    void Error(const std::string& text);

    TErrorCallback OnError;
    TIncludeCallback OnInclude;
    // Directives that are not interpreted come back as tokens unless this is off.
    bool ReturnUnhandledDirectives = true;

    // Include files nested deeper than this are refused (a guard against runaway includes whose
    // names differ, such as links to the same file).
    static constexpr size_t kMaxIncludeDepth = 64;
    // Include files read for one source in all. Files that include others more than once can ask
    // for exponentially many; past this the rest are skipped with one error.
    static constexpr size_t kMaxIncludeCount = 20000;

private:
    enum TConditionKind : uint8_t { ckIfdef = 0, ckIfndef = 1, ckIfopt = 2, ckIf = 3 };
    struct TCondition {
        bool active;
        bool taken;
        TConditionKind kind;
        bool outerActive; // every enclosing condition is active
    };
    struct TSource {
        std::unique_ptr<std::string> text; // kept alive for the tokenizer's views
        std::unique_ptr<TPascalTokenizer> tokenizer;
        std::string fileName;
    };

    TVlmBaseTokenizer& current() const { return *sources_.back().tokenizer; }
    void PushSource(std::string text, std::string fileName);
    // True when the directive was fully handled (and is to be swallowed).
    bool ProcessDirective(std::string_view tokenText);
    bool ProcessSwitchList(std::string_view text);
    bool ParseSwitch(std::string_view text);
    bool ProcessNamedDirective(std::string_view upper, std::string_view original);
    bool ProcessLongSwitch(char letter, TVlmBaseTokenizer& t);
    bool Include(std::string_view operand);
    bool EvaluateExpression(TVlmBaseTokenizer& t);
    bool EvaluateTerm(const std::string& term) const;
    void Push(bool condition, TConditionKind kind);
    void Pop();
    void UpdateActive();

    TCompilerContext context_;
    std::vector<TSource> sources_;
    std::vector<TCondition> conditions_;
    bool active_ = true;
    size_t includeCount_ = 0;
};

} // namespace wf
