#pragma once
// The C# tokenizer: identifiers, numbers, quoted and verbatim strings, line and block comments.
#include "engine/tokens/base_tokenizer.h"

namespace wf {

class TCSharpTokenizer : public TVlmBaseTokenizer {
public:
    using TVlmBaseTokenizer::TVlmBaseTokenizer;
    static std::unique_ptr<TCSharpTokenizer> CreateFromText(std::string text);
    // C# version (1..5); `::` is a symbol from version 2 on.
    int LanguageVersion = 5;

protected:
    void ScanToken() override;

private:
    void ScanNumber(size_t start);
    void ScanQuoted(size_t start, char quote);
    void ScanVerbatim(size_t start);
    void ScanBlockComment(size_t start);
};

} // namespace wf
