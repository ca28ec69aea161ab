#pragma once
// The protocol methods the server takes, each with its handler and the capability it adds to the
// initialize answer: a new request is one entry of the table (TLanguageServer::Methods) and one
// function of a service.
#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <vector>

namespace wf::lsp {

class TLanguageServer;

enum class TMethodKind {
    Request,
    // A request whose handler answers it itself, possibly only after the client answered a
    // request of ours.
    SelfAnsweredRequest,
    Notification,
};

struct TMethodCall {
    const nlohmann::json& Id; // null for a notification
    const nlohmann::json& Params;
    std::vector<nlohmann::json>& Out;
};

struct TMethod {
    std::string_view Name;
    TMethodKind Kind = TMethodKind::Request;
    // Taken before initialize; every other method waits for it.
    bool BeforeInitialize = false;
    // Still answered by its handler after shutdown; every other request is refused then.
    bool AfterShutdown = false;
    // A request's result.
    nlohmann::json (*Answer)(TLanguageServer& server, const TMethodCall& call) = nullptr;
    // A notification, or a request that answers itself.
    void (*Run)(TLanguageServer& server, const TMethodCall& call) = nullptr;
    // Merged into the capabilities of the initialize answer; none when null.
    nlohmann::json (*Capability)(TLanguageServer& server) = nullptr;
};

} // namespace wf::lsp
