#pragma once
// Requests from the server to the client. Each one gets an id of its own; the client's answer is
// routed by that id to the handler given when the request was sent, once.
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace wf::lsp {

struct TClientAnswer {
    // Valid while the handler runs; null when the client answered with an error.
    const nlohmann::json& Result;
    bool Failed = false;
    bool Cancelled = false; // never answered: the server is shutting down
    std::string Error;      // the client's error message, or why it was cancelled
};

class TClientRequests {
public:
    using TMessages = std::vector<nlohmann::json>;
    using THandler = std::function<void(const TClientAnswer& answer, TMessages& out)>;

    // Appends the request to `out` and keeps the handler until the answer arrives.
    void Send(const std::string& method, const nlohmann::json& params, THandler handler,
              TMessages& out);
    // Runs the handler of an answer; false when the answer is to no request of ours.
    bool HandleAnswer(const nlohmann::json& message, TMessages& out);
    // Runs every waiting handler with a cancelled answer, so that whatever waits on the client
    // (a command's request) is answered before the server goes; later answers are ignored.
    void CancelAll(const std::string& why, TMessages& out);
    size_t Pending() const { return handlers_.size(); }

private:
    std::map<std::string, THandler> handlers_;
    int64_t nextId_ = 1;
};

} // namespace wf::lsp
