#pragma once
// textDocument/completion: the code snippets whose name starts with the word before the caret,
// each a plain-text edit that replaces that word with the snippet's expanded code.
#include "lsp/positions.h"
#include "lsp/text_document.h"

#include <nlohmann/json_fwd.hpp>

namespace wf {
class TCodeSnippetStore;
}

namespace wf::lsp {

// A CompletionList; a position beyond the text offers nothing.
nlohmann::json SnippetCompletions(TTextDocument& doc, TLspPosition at,
                                  const TCodeSnippetStore& snippets, TPositionEncoding encoding);

} // namespace wf::lsp
