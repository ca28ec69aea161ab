#pragma once
// The answer messages of JSON-RPC, shared by the server's request handlers.
#include <nlohmann/json.hpp>
#include <string>

namespace wf::lsp {

inline nlohmann::json Answer(const nlohmann::json& id, const nlohmann::json& result) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"result", result}};
}

inline nlohmann::json ErrorAnswer(const nlohmann::json& id, int code, const std::string& message) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

} // namespace wf::lsp
