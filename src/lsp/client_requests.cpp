/*
 * Keeps one handler per outgoing server-to-client request, keyed by a generated string id. The
 * client's answer is routed to that handler exactly once, and any handlers still waiting are
 * cancelled at shutdown. Every handler gets the same output list, so it can queue further
 * messages.
 */
#include "lsp/client_requests.h"

#include "lsp/language_server.h"

#include <nlohmann/json.hpp>

namespace wf::lsp {

using nlohmann::json;

namespace {

// Our ids are strings, so that they never meet the client's numbers in a log.
std::string IdOf(int64_t n) {
    return "wayfinder-" + std::to_string(n);
}

} // namespace

void TClientRequests::Send(const std::string& method, const json& params, THandler handler,
                           TMessages& out) {
    // Ids count up from 1 for each instance, so the first request is "wayfinder-1"; an answer with
    // a numeric id is rejected by HandleAnswer's string check.
    const std::string id = IdOf(nextId_++);
    handlers_[id] = std::move(handler);
    out.push_back({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
}

bool TClientRequests::HandleAnswer(const json& message, TMessages& out) {
    if (!message.is_object() || !message.contains("id") || !message["id"].is_string()) return false;
    auto it = handlers_.find(message["id"].get<std::string>());
    if (it == handlers_.end()) return false;
    // The handler is moved out and erased before it runs, so a repeated answer with the same id
    // finds nothing and returns false.
    THandler handler = std::move(it->second);
    handlers_.erase(it);
    static const json kNone;
    const bool failed = message.contains("error");
    TClientAnswer answer{
        failed || !message.contains("result") ? kNone : message["result"], false, false, {}};
    if (failed) {
        answer.Failed = true;
        const json& error = message["error"];
        answer.Error =
            error.is_object() && error.contains("message") && error["message"].is_string()
                ? error["message"].get<std::string>()
                : error.dump();
    }
    if (handler) handler(answer, out);
    return true;
}

void TClientRequests::CancelAll(const std::string& why, TMessages& out) {
    // The map is moved out first, so a handler that sends a new request adds it to the fresh map
    // and that request is not cancelled in this pass.
    std::map<std::string, THandler> waiting = std::move(handlers_);
    handlers_.clear();
    static const json kNone;
    for (auto& [id, handler] : waiting) {
        TClientAnswer answer{kNone, false, false, {}};
        answer.Failed = answer.Cancelled = true;
        answer.Error = why;
        if (handler) handler(answer, out);
    }
}

void TLanguageServer::SendRequest(const std::string& method, const json& params,
                                  TClientRequests::THandler handler, TMessages& out) {
    clientRequests_->Send(method, params, std::move(handler), out);
}

} // namespace wf::lsp
