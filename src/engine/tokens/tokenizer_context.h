#pragma once
// The interface through which the parser helpers read tokens and report problems.
#include "engine/tokens/base_tokenizer.h"

#include <string>
#include <string_view>

namespace wf {

class ITokenizerContext {
public:
    virtual ~ITokenizerContext() = default;
    // A syntax error; the default context raises the silent abort.
    virtual void Error(const std::string& msg) = 0;
    // An identifier was read while skipping a [...] block.
    virtual void BracketIdent() {}
    // An identifier was read inside a balanced <...> or (...) scan.
    virtual void BalancedIdent(char openChar) {}
    // An identifier of a name or a generic parameter was consumed.
    virtual void IdentRead() {}
    // Maps captured text before it is stored.
    virtual void TranslateText(const std::string& s, std::string& result) { result = s; }
    virtual void Warning(const std::string& msg) {}
    virtual TTokenKinds GetIgnoreSet() = 0;
    // Asked after the first identifier of a dotted name; true ends the name before it.
    virtual bool IsNameStop() { return false; }
    virtual TTokenKind NextToken() = 0;
    virtual void SetIgnoreSet(TTokenKinds set) = 0;
};

// The context over one tokenizer, which it does not own.
class TDefaultTokenizerContext : public ITokenizerContext {
public:
    explicit TDefaultTokenizerContext(TVlmBaseTokenizer* tokenizer) : tokenizer_(tokenizer) {}
    void Error(const std::string& msg) override;
    TTokenKinds GetIgnoreSet() override { return tokenizer_->IgnoreSet(); }
    TTokenKind NextToken() override { return tokenizer_->NextToken(); }
    void SetIgnoreSet(TTokenKinds set) override { tokenizer_->SetIgnoreSet(set); }

private:
    TVlmBaseTokenizer* tokenizer_;
};

} // namespace wf
