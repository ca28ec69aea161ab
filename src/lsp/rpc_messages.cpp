/*
 * Builds the three JSON-RPC 2.0 message shapes (a result answer, an error answer and a
 * notification) and lets the server context queue a notification on an outgoing list that a later
 * Flush sends.
 */
#include "lsp/rpc_messages.h"

#include "lsp/server_context.h"

#include <nlohmann/json.hpp>

namespace wf::lsp {

using nlohmann::json;

json Answer(const json& id, const json& result) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"result", result}};
}

json ErrorAnswer(const json& id, int code, const std::string& message) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

json NotificationMessage(const std::string& method, const json& params) {
    return {{"jsonrpc", "2.0"}, {"method", method}, {"params", params}};
}

void TServerContext::Notify(const std::string& method, const json& params, TMessages& out) const {
    out.push_back(NotificationMessage(method, params));
}

} // namespace wf::lsp
