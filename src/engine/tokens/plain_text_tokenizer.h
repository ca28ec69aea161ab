#pragma once
// The tokenizer of plain text: words, numbers and single symbols, no comments or strings.
#include "engine/tokens/base_tokenizer.h"

namespace wf {

class TPlainTextTokenizer : public TVlmBaseTokenizer {
public:
    using TVlmBaseTokenizer::TVlmBaseTokenizer;
    static std::unique_ptr<TPlainTextTokenizer> CreateFromText(std::string text);

protected:
    void ScanToken() override;
};

} // namespace wf
