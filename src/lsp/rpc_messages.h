#pragma once
// The messages of JSON-RPC and the errors a request answers with, shared by the server's
// request handlers.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace wf::lsp {

// JSON-RPC and protocol error codes.
enum TErrorCode : int {
    ecParseError = -32700,
    ecInvalidRequest = -32600,
    ecMethodNotFound = -32601,
    ecInvalidParams = -32602,
    ecInternalError = -32603,
    ecServerNotInitialized = -32002,
    ecRequestCancelled = -32800,
};

// Thrown by a handler: the request is answered with this error.
struct TRequestError {
    int Code;
    std::string Message;
};

nlohmann::json Answer(const nlohmann::json& id, const nlohmann::json& result);
nlohmann::json ErrorAnswer(const nlohmann::json& id, int code, const std::string& message);
nlohmann::json NotificationMessage(const std::string& method, const nlohmann::json& params);

} // namespace wf::lsp
