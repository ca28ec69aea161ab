#pragma once
// The documents the client has open: their notifications (open, change, save, close, the
// cursor), the models that requests borrow, and the diagnostics published once a document's
// model is current.
#include "lsp/server_context.h"

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>

namespace wf::lsp {

class TDocumentService {
public:
    explicit TDocumentService(TServerContext& server) : server_(server) {}

    void DidOpen(const nlohmann::json& params);
    void DidChange(const nlohmann::json& params);
    void DidSave(const nlohmann::json& params);
    void DidClose(const nlohmann::json& params, TMessages& out);
    void CursorMoved(const nlohmann::json& params);

    // The open document the params name; std::invalid_argument when it is not open.
    TTextDocument& Document(const nlohmann::json& params);
    // Runs `answer` with the current model of the document the params name.
    nlohmann::json WithModel(const nlohmann::json& params,
                             const std::function<nlohmann::json(TTextDocument&)>& answer);

    // Takes the models that became current: follows the cursor's entity and publishes the
    // diagnostics that were due. Never parses.
    void OnIdle(TMessages& out);
    // Publishes every due diagnostic now, parsing where needed.
    void Settle(TMessages& out);

private:
    void PublishDiagnostics(TTextDocument& doc, TMessages& out);

    TServerContext& server_;
    // Documents whose diagnostics are due once the client is quiet.
    std::set<std::string> diagnosticsDue_;
};

} // namespace wf::lsp
