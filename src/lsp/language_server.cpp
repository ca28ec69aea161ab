#include "lsp/language_server.h"

#include "lsp/command_service.h"
#include "lsp/message_framing.h"
#include "lsp/model_requests.h"

#include <stdexcept>

namespace wf::lsp {

using nlohmann::json;

namespace {

struct TRequestError {
    int Code;
    std::string Message;
};

json ErrorAnswer(const json& id, int code, const std::string& message) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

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
    : clientRequests_(std::make_unique<TClientRequests>()) {
    TCommandServiceHost host;
    host.FindDocument = [this](const std::string& uri) -> TTextDocument* {
        auto it = documents_.find(uri);
        return it == documents_.end() ? nullptr : it->second.get();
    };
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
    };
    commands_->Start();
    capabilities.update(commands_->Capabilities());
    return {{"capabilities", capabilities}, {"serverInfo", {{"name", "wayfinder"}}}};
}

TTextDocument& TLanguageServer::Document(const json& params) {
    std::string uri = params.at("textDocument").at("uri").get<std::string>();
    auto it = documents_.find(uri);
    if (it == documents_.end()) throw TRequestError{ecInvalidParams, "document not open: " + uri};
    return *it->second;
}

void TLanguageServer::DidOpen(const json& params) {
    const json& item = params.at("textDocument");
    std::string uri = item.at("uri").get<std::string>();
    documents_[uri] = std::make_unique<TTextDocument>(uri, item.at("text").get<std::string>(),
                                                      item.value("version", int64_t(0)));
    diagnosticsDue_.insert(uri);
}

void TLanguageServer::DidChange(const json& params) {
    TTextDocument& doc = Document(params);
    for (const json& change : params.at("contentChanges")) {
        std::string text = change.at("text").get<std::string>();
        if (!change.contains("range")) {
            doc.SetText(std::move(text));
            continue;
        }
        const json& range = change["range"];
        TLspPosition start{range.at("start").at("line").get<int32_t>(),
                           range.at("start").at("character").get<int32_t>()};
        TLspPosition end{range.at("end").at("line").get<int32_t>(),
                         range.at("end").at("character").get<int32_t>()};
        doc.Replace(start, end, text, encoding_);
    }
    if (params["textDocument"].contains("version"))
        doc.SetVersion(params["textDocument"]["version"].get<int64_t>());
    diagnosticsDue_.insert(doc.Uri());
}

void TLanguageServer::DidClose(const json& params, TMessages& out) {
    std::string uri = params.at("textDocument").at("uri").get<std::string>();
    documents_.erase(uri);
    diagnosticsDue_.erase(uri);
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
        if (!shutdown_) commands_->Stop();
        shutdown_ = true;
        return nullptr;
    }
    if (shutdown_) throw TRequestError{ecInvalidRequest, "the server is shutting down"};
    if (method == "textDocument/documentSymbol")
        return DocumentSymbols(Document(params), encoding_);
    if (method == "textDocument/foldingRange") return FoldingRanges(Document(params));
    if (method == "textDocument/definition")
        return RoutineLink(Document(params), PositionParam(params), TLinkTarget::Partner,
                           encoding_);
    if (method == "textDocument/declaration")
        return RoutineLink(Document(params), PositionParam(params), TLinkTarget::Declaration,
                           encoding_);
    if (method == "textDocument/implementation")
        return RoutineLink(Document(params), PositionParam(params), TLinkTarget::Implementation,
                           encoding_);
    if (method == "textDocument/hover")
        return HoverAt(Document(params), PositionParam(params), encoding_);
    if (method == "wayfinder/explorer") return ExplorerView(Document(params), params, encoding_);
    if (method == "textDocument/codeAction")
        return commands_->CodeActions(Document(params), params);
    if (method == "wayfinder/keyBindings") return commands_->KeyBindings();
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
    const json params = message.value("params", json::object());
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
            else if (method == "textDocument/didSave")
                diagnosticsDue_.insert(Document(params).Uri());
            else if (method == "initialized")
                commands_->Started(out);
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
    // Answered by the command service, possibly only after the client answered its edit.
    if (method == "workspace/executeCommand" && initialized_ && !shutdown_)
        return commands_->ExecuteCommand(id, params, out);
    try {
        out.push_back({{"jsonrpc", "2.0"}, {"id", id}, {"result", Dispatch(method, params)}});
    } catch (const TRequestError& e) {
        out.push_back(ErrorAnswer(id, e.Code, e.Message));
    } catch (const json::exception& e) {
        out.push_back(ErrorAnswer(id, ecInvalidParams, method + ": " + e.what()));
    } catch (const std::invalid_argument& e) {
        out.push_back(ErrorAnswer(id, ecInvalidParams, method + ": " + e.what()));
    } catch (const std::exception& e) {
        out.push_back(ErrorAnswer(id, ecInternalError, method + ": " + e.what()));
    }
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

void TLanguageServer::OnIdle(TMessages& out) {
    for (const std::string& uri : diagnosticsDue_) {
        auto it = documents_.find(uri);
        if (it == documents_.end()) continue;
        TTextDocument& doc = *it->second;
        json diagnostics;
        try {
            diagnostics = Diagnostics(doc, encoding_);
        } catch (const std::exception& e) {
            Notify("window/logMessage", {{"type", 1}, {"message", uri + ": " + e.what()}}, out);
            continue;
        }
        Notify("textDocument/publishDiagnostics",
               {{"uri", uri}, {"version", doc.Version()}, {"diagnostics", diagnostics}}, out);
    }
    diagnosticsDue_.clear();
}

int TLanguageServer::Run(std::istream& in, std::ostream& out) {
    auto send = [&](TMessages& messages) {
        for (const json& m : messages)
            WriteMessage(out, m.dump(-1, ' ', false, json::error_handler_t::replace));
        messages.clear();
    };
    TMessages answers;
    while (!exited_) {
        TMessages batch;
        bool ended = false;
        // Everything that already arrived is handled as one batch, so that a cancellation
        // reaches the request it names before that request runs.
        do {
            std::string body;
            TReadResult r = ReadMessage(in, body);
            if (r == TReadResult::EndOfStream) {
                ended = true;
                break;
            }
            if (r == TReadResult::BadHeader) {
                HandleUnreadable("message without a valid Content-Length header", answers);
                continue;
            }
            json message = json::parse(body, nullptr, false);
            if (message.is_discarded())
                HandleUnreadable("message is not valid JSON", answers);
            else
                batch.push_back(std::move(message));
        } while (in.rdbuf()->in_avail() > 0);
        HandleBatch(batch, answers);
        send(answers);
        if (ended) break;
        if (!exited_ && in.rdbuf()->in_avail() <= 0) {
            OnIdle(answers);
            send(answers);
        }
    }
    return ExitCode();
}

} // namespace wf::lsp
