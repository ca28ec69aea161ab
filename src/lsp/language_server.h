#pragma once
// The language server without its transport: messages in, messages out. One failing request
// answers with an error and the server goes on; only `exit` ends it.
//
// Each method is an entry of one table (method_table.cpp) that names its handler in a service:
// the documents (TDocumentService), the requests answered from a model (TModelRequestService),
// the commands (TCommandService) and the workspace (TWorkspaceService). Answers are written as
// they are made when the server runs on a stream.
#include "lsp/client_requests.h"
#include "lsp/document_service.h"
#include "lsp/method_table.h"
#include "lsp/model_request_service.h"
#include "lsp/rpc_messages.h"
#include "lsp/server_context.h"
#include "lsp/workspace_service.h"

#include <functional>
#include <istream>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace wf {
class ISettingsPlatform;
}

namespace wf::lsp {

class TCommandService;

class TLanguageServer {
public:
    using TMessages = lsp::TMessages;

    // The settings (options, key bindings) are loaded from `settings` at initialize and saved at
    // shutdown; without it the server runs on the defaults and saves nothing.
    explicit TLanguageServer(ISettingsPlatform* settings = nullptr);
    ~TLanguageServer();

    // Sends a request to the client; the handler runs when the client's answer arrives.
    void SendRequest(const std::string& method, const nlohmann::json& params,
                     TClientRequests::THandler handler, TMessages& out);

    // Handles the messages that arrived together; a `$/cancelRequest` cancels a request of the
    // same batch that was not handled yet. Answers and notifications go to `out`, and from
    // there to the client after each message when a sender is set.
    void HandleBatch(const TMessages& batch, TMessages& out);
    void Handle(const nlohmann::json& message, TMessages& out);
    // Text that is not JSON: answers ParseError.
    void HandleUnreadable(const std::string& why, TMessages& out);
    // Work done while the client is quiet: runs the module cache's posted work and publishes
    // the diagnostics of documents whose model became current. Never parses.
    void OnIdle(TMessages& out);
    // Brings the model of every document with diagnostics due up to date (waiting for the
    // background parse or parsing now), then publishes them: a client that waits for quiet.
    void Settle(TMessages& out);
    // Where messages go as soon as they are made (Run sets its stream); the sender writes them
    // and empties the list. Without one they stay in `out` for the caller.
    void SetSender(std::function<void(TMessages&)> send) { server_.Send = std::move(send); }

    // A message of the program's own for the user (settings that could not be read): shown at
    // once when the client is ready for it, else as soon as it is. Called on the server's thread.
    void ShowUserMessage(const std::string& text);

    TDocumentStore& Store() { return *server_.Store; }
    const TTopModuleTracker& TopModule() const { return server_.TopModule; }
    const TCurrentEntityTracker& CurrentEntity() const { return server_.CurrentEntity; }

    bool Exited() const { return exited_; }
    // 0 after a shutdown request, 1 when the client exits without one.
    int ExitCode() const { return shutdown_ ? 0 : 1; }
    TPositionEncoding Encoding() const { return server_.Encoding; }

    // Serves a client on a byte stream until `exit` or the end of the stream; the exit code.
    int Run(std::istream& in, std::ostream& out);

private:
    // The table of every method the server takes (method_table.cpp).
    static std::span<const TMethod> Methods();
    static const TMethod* FindMethod(const std::string& name, bool request);

    void HandleOne(const nlohmann::json& message, TMessages& out);
    // The result of a request; throws TRequestError for a method not taken now.
    nlohmann::json Result(const std::string& name, const TMethod* method, const TMethodCall& call);
    nlohmann::json Initialize(const nlohmann::json& params);
    void Initialized(TMessages& out);
    nlohmann::json Shutdown(TMessages& out);
    void SendUserMessages(TMessages& out);

    bool initialized_ = false;
    // The client said `initialized`: it takes notifications of ours.
    bool clientReady_ = false;
    std::vector<std::string> userMessages_;
    bool shutdown_ = false;
    bool exited_ = false;
    TServerContext server_;
    TDocumentService documents_{server_};
    TModelRequestService models_{server_, documents_};
    TWorkspaceService workspace_{server_};
    std::set<std::string> cancelled_;
    std::unique_ptr<TClientRequests> clientRequests_;
    std::unique_ptr<TCommandService> commands_;
};

} // namespace wf::lsp
