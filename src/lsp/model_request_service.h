#pragma once
// The requests answered from one document's code model: symbols, folding, the links between a
// routine's declaration and implementation, hover, the explorer's view and completion. Each
// borrows the model of the document's current text for its duration.
#include "lsp/document_service.h"
#include "lsp/model_requests.h"

#include <nlohmann/json_fwd.hpp>

namespace wf {
class TCodeSnippetStore;
}

namespace wf::lsp {

class TModelRequestService {
public:
    TModelRequestService(TServerContext& server, TDocumentService& documents)
        : server_(server), documents_(documents) {}

    nlohmann::json DocumentSymbol(const nlohmann::json& params);
    nlohmann::json FoldingRange(const nlohmann::json& params);
    nlohmann::json Link(const nlohmann::json& params, TLinkTarget target);
    nlohmann::json Hover(const nlohmann::json& params);
    nlohmann::json Explorer(const nlohmann::json& params);
    nlohmann::json Completion(const nlohmann::json& params, const TCodeSnippetStore& snippets);

private:
    TServerContext& server_;
    TDocumentService& documents_;
};

} // namespace wf::lsp
