#pragma once
// The language server without its transport: messages in, messages out. One failing request
// answers with an error and the server goes on; only `exit` ends it.
#include "lsp/client_requests.h"
#include "lsp/document_store.h"
#include "lsp/positions.h"
#include "lsp/text_document.h"
#include "lsp/trackers.h"
#include "lsp/workspace_symbols.h"

#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace wf {
class ISettingsPlatform;
}

namespace wf::lsp {

class TCommandService;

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

class TLanguageServer {
public:
    using TMessages = std::vector<nlohmann::json>;

    // The settings (options, key bindings) are loaded from `settings` at initialize and saved at
    // shutdown; without it the server runs on the defaults and saves nothing.
    explicit TLanguageServer(ISettingsPlatform* settings = nullptr);
    ~TLanguageServer();

    // Sends a request to the client; the handler runs when the client's answer arrives.
    void SendRequest(const std::string& method, const nlohmann::json& params,
                     TClientRequests::THandler handler, TMessages& out);

    // Handles the messages that arrived together; a `$/cancelRequest` cancels a request of the
    // same batch that was not handled yet. Answers and notifications go to `out`.
    void HandleBatch(const TMessages& batch, TMessages& out);
    void Handle(const nlohmann::json& message, TMessages& out) { HandleBatch({message}, out); }
    // Text that is not JSON: answers ParseError.
    void HandleUnreadable(const std::string& why, TMessages& out);
    // Work done while the client is quiet: runs the module cache's posted work and publishes
    // the diagnostics of documents whose model became current. Never parses.
    void OnIdle(TMessages& out);
    // Brings the model of every document with diagnostics due up to date (waiting for the
    // background parse or parsing now), then publishes them: a client that waits for quiet.
    void Settle(TMessages& out);

    // A message of the program's own for the user (settings that could not be read): shown at
    // once when the client is ready for it, else as soon as it is. Called on the server's thread.
    void ShowUserMessage(const std::string& text);

    TDocumentStore& Store() { return *store_; }
    const TTopModuleTracker& TopModule() const { return topModule_; }
    const TCurrentEntityTracker& CurrentEntity() const { return currentEntity_; }

    bool Exited() const { return exited_; }
    // 0 after a shutdown request, 1 when the client exits without one.
    int ExitCode() const { return shutdown_ ? 0 : 1; }
    TPositionEncoding Encoding() const { return encoding_; }

    // Serves a client on a byte stream until `exit` or the end of the stream; the exit code.
    int Run(std::istream& in, std::ostream& out);

private:
    void HandleOne(const nlohmann::json& message, TMessages& out);
    nlohmann::json Dispatch(const std::string& method, const nlohmann::json& params);
    void Notify(const std::string& method, const nlohmann::json& params, TMessages& out);
    nlohmann::json Initialize(const nlohmann::json& params);
    // The workspace folders and search paths of initialize: the only files read from disk.
    void ReadRoots(const nlohmann::json& params);
    TTextDocument& Document(const nlohmann::json& params);
    // Runs `answer` with the current model of the document the params name.
    nlohmann::json WithModel(const nlohmann::json& params,
                             const std::function<nlohmann::json(TTextDocument&)>& answer);
    void DidOpen(const nlohmann::json& params);
    void DidChange(const nlohmann::json& params);
    void DidClose(const nlohmann::json& params, TMessages& out);
    void DidChangeWatchedFiles(const nlohmann::json& params, TMessages& out);
    void CursorMoved(const nlohmann::json& params);
    nlohmann::json WorkspaceSymbol(const nlohmann::json& params);
    void PublishDiagnostics(TTextDocument& doc, TMessages& out);
    // Sends what is ready at once where the transport allows (progress during a long request).
    void Flush(TMessages& out);
    void SendUserMessages(TMessages& out);

    bool initialized_ = false;
    // The client said `initialized`: it takes notifications of ours.
    bool clientReady_ = false;
    std::vector<std::string> userMessages_;
    bool shutdown_ = false;
    bool exited_ = false;
    TPositionEncoding encoding_ = TPositionEncoding::Utf16;
    std::unique_ptr<TDocumentStore> store_;
    TWorkspaceScan scan_;
    TTopModuleTracker topModule_;
    TCurrentEntityTracker currentEntity_;
    // Set by Run: writes messages to the client at once.
    std::function<void(TMessages&)> send_;
    // Progress notifications of the current request go here until it answers.
    TMessages* progressOut_ = nullptr;
    // Documents whose diagnostics are due once the client is quiet.
    std::set<std::string> diagnosticsDue_;
    std::set<std::string> cancelled_;
    std::unique_ptr<TClientRequests> clientRequests_;
    std::unique_ptr<TCommandService> commands_;
};

} // namespace wf::lsp
