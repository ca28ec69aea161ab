#include "lsp/language_server.h"

#include "lsp/command_service.h"
#include "lsp/completion.h"
#include "lsp/message_framing.h"
#include "lsp/model_requests.h"
#include "lsp/rpc_messages.h"

#include <stdexcept>

namespace wf::lsp {

using nlohmann::json;

namespace {

struct TRequestError {
    int Code;
    std::string Message;
};

std::string IdKey(const json& id) {
    return id.dump();
}

TLspPosition PositionParam(const json& params) {
    const json& p = params.at("position");
    TLspPosition at{p.at("line").get<int32_t>(), p.at("character").get<int32_t>()};
    if (at.Line < 0 || at.Character < 0)
        throw TRequestError{ecInvalidParams, "position must not be negative"};
    return at;
}

bool IsRequest(const json& message) {
    return message.contains("id") && message.contains("method");
}

} // namespace

TLanguageServer::TLanguageServer(ISettingsPlatform* settings)
    : store_(std::make_unique<TDocumentStore>()),
      clientRequests_(std::make_unique<TClientRequests>()) {
    // The host's editor in front is the document the client works in, as in an IDE.
    topModule_.OnChanged = [this](const std::string& uri) { store_->BringToFront(uri); };
    TCommandServiceHost host;
    host.FindDocument = [this](const std::string& uri) { return store_->Find(uri); };
    host.Encoding = [this] { return encoding_; };
    host.SendRequest = [this](const std::string& method, const json& params,
                              TClientRequests::THandler handler, TMessages& out) {
        SendRequest(method, params, std::move(handler), out);
    };
    commands_ = std::make_unique<TCommandService>(std::move(host), settings);
}

TLanguageServer::~TLanguageServer() = default;

json TLanguageServer::Initialize(const json& params) {
    encoding_ = TPositionEncoding::Utf16;
    // The client lists the encodings it takes in order of preference; UTF-16 is the fallback
    // every client must support.
    if (params.contains("capabilities")) {
        const json& general = params["capabilities"].value("general", json::object());
        const json offered = general.value("positionEncodings", json::array());
        if (offered.is_array())
            for (const json& e : offered) {
                if (e == "utf-16") break;
                if (e == "utf-8" || e == "utf-32") {
                    encoding_ = e == "utf-8" ? TPositionEncoding::Utf8 : TPositionEncoding::Utf32;
                    break;
                }
            }
    }
    ReadRoots(params);
    initialized_ = true;
    json capabilities = {
        {"positionEncoding", EncodingKindName(encoding_)},
        {"textDocumentSync",
         {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
        {"documentSymbolProvider", true},
        {"definitionProvider", true},
        {"declarationProvider", true},
        {"implementationProvider", true},
        {"foldingRangeProvider", true},
        {"hoverProvider", true},
        {"workspaceSymbolProvider", true},
        {"completionProvider", json::object()},
    };
    commands_->Start();
    capabilities.update(commands_->Capabilities());
    return {{"capabilities", capabilities}, {"serverInfo", {{"name", "wayfinder"}}}};
}

TTextDocument& TLanguageServer::Document(const json& params) {
    return store_->Get(params.at("textDocument").at("uri").get<std::string>());
}

json TLanguageServer::WithModel(const json& params,
                                const std::function<json(TTextDocument&)>& answer) {
    TTextDocument& doc = Document(params);
    topModule_.Follow(doc.Uri());
    TDocumentStore::TLease lease(*store_, doc);
    // The cursor's entity follows as soon as its document's model is current.
    if (doc.Uri() == currentEntity_.Uri()) currentEntity_.Update(doc.Model());
    return answer(doc);
}

void TLanguageServer::DidOpen(const json& params) {
    const json& item = params.at("textDocument");
    std::string uri = item.at("uri").get<std::string>();
    store_->Open(uri, item.at("text").get<std::string>(), item.value("version", int64_t(0)));
    topModule_.Follow(uri);
    diagnosticsDue_.insert(uri);
}

void TLanguageServer::DidChange(const json& params) {
    std::string uri = params.at("textDocument").at("uri").get<std::string>();
    std::optional<int64_t> version;
    if (params["textDocument"].contains("version"))
        version = params["textDocument"]["version"].get<int64_t>();
    store_->Change(uri, params.at("contentChanges"), version, encoding_);
    topModule_.Follow(uri);
    diagnosticsDue_.insert(uri);
}

void TLanguageServer::DidClose(const json& params, TMessages& out) {
    std::string uri = params.at("textDocument").at("uri").get<std::string>();
    store_->Close(uri);
    diagnosticsDue_.erase(uri);
    topModule_.Closed(uri);
    currentEntity_.Closed(uri);
    // Clears what the editor still shows for a document it no longer has open.
    Notify("textDocument/publishDiagnostics", {{"uri", uri}, {"diagnostics", json::array()}}, out);
}

json TLanguageServer::Dispatch(const std::string& method, const json& params) {
    if (method == "initialize") {
        if (initialized_) throw TRequestError{ecInvalidRequest, "initialize was already received"};
        return Initialize(params);
    }
    if (!initialized_) throw TRequestError{ecServerNotInitialized, "initialize must come first"};
    if (method == "shutdown") {
        if (!shutdown_) {
            // The cache's work stops before the settings are saved, as when an IDE unloads us.
            store_->StopCache();
            commands_->Stop();
        }
        shutdown_ = true;
        return nullptr;
    }
    if (shutdown_) throw TRequestError{ecInvalidRequest, "the server is shutting down"};
    // Positions in requests move the cursor as the client sees it.
    if (params.contains("textDocument") && params.contains("position")) CursorMoved(params);
    if (method == "textDocument/documentSymbol")
        return WithModel(params,
                         [&](TTextDocument& doc) { return DocumentSymbols(doc, encoding_); });
    if (method == "textDocument/foldingRange")
        return WithModel(params, [&](TTextDocument& doc) { return FoldingRanges(doc); });
    if (method == "textDocument/definition")
        return WithModel(params, [&](TTextDocument& doc) {
            return RoutineLink(doc, PositionParam(params), TLinkTarget::Partner, encoding_);
        });
    if (method == "textDocument/declaration")
        return WithModel(params, [&](TTextDocument& doc) {
            return RoutineLink(doc, PositionParam(params), TLinkTarget::Declaration, encoding_);
        });
    if (method == "textDocument/implementation")
        return WithModel(params, [&](TTextDocument& doc) {
            return RoutineLink(doc, PositionParam(params), TLinkTarget::Implementation, encoding_);
        });
    if (method == "textDocument/hover")
        return WithModel(params, [&](TTextDocument& doc) {
            return HoverAt(doc, PositionParam(params), encoding_);
        });
    if (method == "wayfinder/explorer")
        return WithModel(params,
                         [&](TTextDocument& doc) { return ExplorerView(doc, params, encoding_); });
    if (method == "workspace/symbol") return WorkspaceSymbol(params);
    if (method == "textDocument/codeAction")
        return WithModel(params,
                         [&](TTextDocument& doc) { return commands_->CodeActions(doc, params); });
    if (method == "wayfinder/keyBindings") return commands_->KeyBindings();
    if (method == "textDocument/completion")
        return WithModel(params, [&](TTextDocument& doc) {
            return SnippetCompletions(doc, PositionParam(params), commands_->PascalSnippets(),
                                      encoding_);
        });
    throw TRequestError{ecMethodNotFound, "unknown method " + method};
}

void TLanguageServer::Notify(const std::string& method, const json& params, TMessages& out) {
    out.push_back({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
}

void TLanguageServer::HandleOne(const json& message, TMessages& out) {
    if (!message.is_object() || !message.contains("method") || !message["method"].is_string()) {
        // Answers from the client go to the request of ours they answer (the others are
        // ignored); anything else is not a message.
        if (message.is_object() && message.contains("id") &&
            (message.contains("result") || message.contains("error"))) {
            clientRequests_->HandleAnswer(message, out);
            return;
        }
        json id = message.is_object() && message.contains("id") ? message["id"] : json(nullptr);
        out.push_back(ErrorAnswer(id, ecInvalidRequest, "not a JSON-RPC request"));
        return;
    }
    const std::string method = message["method"].get<std::string>();
    static const json kNoParams = json::object();
    // A reference, not a copy: didOpen carries the whole text.
    const json& params = message.contains("params") ? message["params"] : kNoParams;
    if (!IsRequest(message)) {
        try {
            if (method == "exit")
                exited_ = true;
            else if (!initialized_)
                return; // notifications before initialize are dropped
            else if (method == "textDocument/didOpen")
                DidOpen(params);
            else if (method == "textDocument/didChange")
                DidChange(params);
            else if (method == "textDocument/didClose")
                DidClose(params, out);
            else if (method == "textDocument/didSave") {
                std::string uri = Document(params).Uri();
                store_->Saved(uri);
                topModule_.Follow(uri);
                diagnosticsDue_.insert(uri);
            } else if (method == "workspace/didChangeWatchedFiles")
                DidChangeWatchedFiles(params, out);
            else if (method == "wayfinder/cursorMoved")
                CursorMoved(params);
            else if (method == "initialized") {
                clientReady_ = true;
                SendUserMessages(out);
                scan_.Start(*store_);
                commands_->Started(out);
            }
            // $/cancelRequest (handled by the batch) and unknown notifications need nothing.
        } catch (const std::exception& e) {
            Notify("window/logMessage",
                   {{"type", 1}, {"message", method + ": " + std::string(e.what())}}, out);
        } catch (const TRequestError& e) {
            Notify("window/logMessage", {{"type", 1}, {"message", method + ": " + e.Message}}, out);
        }
        return;
    }
    const json& id = message["id"];
    if (cancelled_.erase(IdKey(id))) {
        out.push_back(ErrorAnswer(id, ecRequestCancelled, "request cancelled"));
        return;
    }
    // Commands still waiting on the client are answered before the server stops answering.
    if (method == "shutdown" && initialized_ && !shutdown_)
        clientRequests_->CancelAll("the server is shutting down", out);
    // Answered by the command service, possibly only after the client answered its edit.
    if (method == "workspace/executeCommand" && initialized_ && !shutdown_)
        return commands_->ExecuteCommand(id, params, out);
    progressOut_ = &out;
    try {
        // Moved in, not copied: an answer can be megabytes.
        json answer = {{"jsonrpc", "2.0"}, {"id", id}};
        answer["result"] = Dispatch(method, params);
        out.push_back(std::move(answer));
    } catch (const TRequestError& e) {
        out.push_back(ErrorAnswer(id, e.Code, e.Message));
    } catch (const json::exception& e) {
        out.push_back(ErrorAnswer(id, ecInvalidParams, method + ": " + e.what()));
    } catch (const std::invalid_argument& e) {
        out.push_back(ErrorAnswer(id, ecInvalidParams, method + ": " + e.what()));
    } catch (const std::exception& e) {
        out.push_back(ErrorAnswer(id, ecInternalError, method + ": " + e.what()));
    }
    progressOut_ = nullptr;
}

void TLanguageServer::HandleBatch(const TMessages& batch, TMessages& out) {
    // A cancellation can only overtake a request that is still waiting in this batch.
    std::set<std::string> waiting;
    for (const json& m : batch)
        if (m.is_object() && IsRequest(m)) waiting.insert(IdKey(m["id"]));
    for (const json& m : batch)
        if (m.is_object() && m.value("method", json()) == "$/cancelRequest" &&
            m.contains("params") && m["params"].is_object() && m["params"].contains("id")) {
            std::string key = IdKey(m["params"]["id"]);
            if (waiting.count(key)) cancelled_.insert(key);
        }
    for (const json& m : batch) {
        if (exited_) break;
        HandleOne(m, out);
    }
    cancelled_.clear();
}

void TLanguageServer::HandleUnreadable(const std::string& why, TMessages& out) {
    out.push_back(ErrorAnswer(nullptr, ecParseError, why));
}

void TLanguageServer::ShowUserMessage(const std::string& text) {
    // Editors break lines with LF alone.
    std::string message;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            message += text[i] == '\r' ? '\n' : text[i];
    userMessages_.push_back(std::move(message));
}

void TLanguageServer::SendUserMessages(TMessages& out) {
    if (!clientReady_ || exited_) return;
    for (std::string& text : userMessages_)
        Notify("window/showMessage", {{"type", 2}, {"message", std::move(text)}}, out);
    userMessages_.clear();
}

void TLanguageServer::OnIdle(TMessages& out) {
    SendUserMessages(out);
    store_->ProcessPending();
    std::set<std::string> fresh = store_->TakeFreshModels();
    if (fresh.count(currentEntity_.Uri()))
        if (TTextDocument* doc = store_->Find(currentEntity_.Uri())) {
            TDocumentStore::TLease lease(*store_, *doc);
            currentEntity_.Update(doc->Model());
        }
    for (auto it = diagnosticsDue_.begin(); it != diagnosticsDue_.end();) {
        TTextDocument* doc = store_->Find(*it);
        if (!doc) {
            it = diagnosticsDue_.erase(it);
            continue;
        }
        // A document the cache does not hold is parsed by itself; every other one waits for
        // its background parse.
        if (store_->ModuleOf(*doc) && !store_->ModelIsCurrent(*doc)) {
            ++it;
            continue;
        }
        PublishDiagnostics(*doc, out);
        it = diagnosticsDue_.erase(it);
    }
}

} // namespace wf::lsp
