#include "lsp/language_server.h"

#include "lsp/command_service.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace wf::lsp {

using nlohmann::json;

namespace {

std::string IdKey(const json& id) {
    return id.dump();
}

bool IsRequest(const json& message) {
    return message.contains("id") && message.contains("method");
}

} // namespace

TLanguageServer::TLanguageServer(ISettingsPlatform* settings)
    : clientRequests_(std::make_unique<TClientRequests>()) {
    // The host's editor in front is the document the client works in, as in an IDE.
    server_.TopModule.OnChanged = [this](const std::string& uri) {
        server_.Store->BringToFront(uri);
    };
    TCommandServiceHost host;
    host.FindDocument = [this](const std::string& uri) { return server_.Store->Find(uri); };
    host.Encoding = [this] { return server_.Encoding; };
    host.SendRequest = [this](const std::string& method, const json& params,
                              TClientRequests::THandler handler, TMessages& out) {
        SendRequest(method, params, std::move(handler), out);
    };
    commands_ = std::make_unique<TCommandService>(std::move(host), settings);
}

TLanguageServer::~TLanguageServer() = default;

json TLanguageServer::Initialize(const json& params) {
    if (initialized_) throw TRequestError{ecInvalidRequest, "initialize was already received"};
    TPositionEncoding& encoding = server_.Encoding;
    encoding = TPositionEncoding::Utf16;
    // The client lists the encodings it takes in order of preference; UTF-16 is the fallback
    // every client must support.
    if (params.contains("capabilities")) {
        const json& general = params["capabilities"].value("general", json::object());
        const json offered = general.value("positionEncodings", json::array());
        if (offered.is_array())
            for (const json& e : offered) {
                if (e == "utf-16") break;
                if (e == "utf-8" || e == "utf-32") {
                    encoding = e == "utf-8" ? TPositionEncoding::Utf8 : TPositionEncoding::Utf32;
                    break;
                }
            }
    }
    workspace_.ReadRoots(params);
    initialized_ = true;
    commands_->Start();
    json capabilities = {{"positionEncoding", EncodingKindName(encoding)}};
    for (const TMethod& m : Methods())
        if (m.Capability) capabilities.merge_patch(m.Capability(*this));
    return {{"capabilities", capabilities}, {"serverInfo", {{"name", "wayfinder"}}}};
}

void TLanguageServer::Initialized(TMessages& out) {
    clientReady_ = true;
    SendUserMessages(out);
    workspace_.StartScan();
    commands_->Started(out);
}

json TLanguageServer::Shutdown(TMessages& out) {
    if (!shutdown_) {
        // Commands still waiting on the client are answered before the server stops answering.
        clientRequests_->CancelAll("the server is shutting down", out);
        // The cache's work stops before the settings are saved, as when an IDE unloads us.
        server_.Store->StopCache();
        commands_->Stop();
    }
    shutdown_ = true;
    return nullptr;
}

json TLanguageServer::Result(const std::string& name, const TMethod* method,
                             const TMethodCall& call) {
    if (!initialized_ && !(method && method->BeforeInitialize))
        throw TRequestError{ecServerNotInitialized, "initialize must come first"};
    if (shutdown_ && !(method && method->AfterShutdown))
        throw TRequestError{ecInvalidRequest, "the server is shutting down"};
    // Positions in requests move the cursor as the client sees it.
    const bool lifetime = method && (method->BeforeInitialize || method->AfterShutdown);
    if (!lifetime && call.Params.contains("textDocument") && call.Params.contains("position"))
        documents_.CursorMoved(call.Params);
    if (!method) throw TRequestError{ecMethodNotFound, "unknown method " + name};
    return method->Answer(*this, call);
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
    const std::string name = message["method"].get<std::string>();
    static const json kNoParams = json::object();
    static const json kNoId = nullptr;
    // A reference, not a copy: didOpen carries the whole text.
    const json& params = message.contains("params") ? message["params"] : kNoParams;
    const bool request = IsRequest(message);
    const TMethod* method = FindMethod(name, request);
    if (!request) {
        // Unknown notifications need nothing; the ones before initialize are dropped.
        if (!method || (!initialized_ && !method->BeforeInitialize)) return;
        try {
            method->Run(*this, {kNoId, params, out});
        } catch (const std::exception& e) {
            server_.Notify("window/logMessage",
                           {{"type", 1}, {"message", name + ": " + std::string(e.what())}}, out);
        } catch (const TRequestError& e) {
            server_.Notify("window/logMessage", {{"type", 1}, {"message", name + ": " + e.Message}},
                           out);
        }
        return;
    }
    const json& id = message["id"];
    if (cancelled_.erase(IdKey(id))) {
        out.push_back(ErrorAnswer(id, ecRequestCancelled, "request cancelled"));
        return;
    }
    if (method && method->Kind == TMethodKind::SelfAnsweredRequest && initialized_ && !shutdown_) {
        method->Run(*this, {id, params, out});
        return;
    }
    try {
        // Moved in, not copied: an answer can be megabytes.
        json answer = {{"jsonrpc", "2.0"}, {"id", id}};
        answer["result"] = Result(name, method, {id, params, out});
        out.push_back(std::move(answer));
    } catch (const TRequestError& e) {
        out.push_back(ErrorAnswer(id, e.Code, e.Message));
    } catch (const json::exception& e) {
        out.push_back(ErrorAnswer(id, ecInvalidParams, name + ": " + e.what()));
    } catch (const std::invalid_argument& e) {
        out.push_back(ErrorAnswer(id, ecInvalidParams, name + ": " + e.what()));
    } catch (const std::exception& e) {
        out.push_back(ErrorAnswer(id, ecInternalError, name + ": " + e.what()));
    }
}

void TLanguageServer::Handle(const json& message, TMessages& out) {
    HandleBatch({message}, out);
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
        // Each answer goes out before the next message is read: the client sees it sooner, and
        // the server never holds a whole burst of answers at once.
        server_.Flush(out);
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
        server_.Notify("window/showMessage", {{"type", 2}, {"message", std::move(text)}}, out);
    userMessages_.clear();
}

void TLanguageServer::OnIdle(TMessages& out) {
    SendUserMessages(out);
    documents_.OnIdle(out);
}

void TLanguageServer::Settle(TMessages& out) {
    SendUserMessages(out);
    documents_.Settle(out);
}

} // namespace wf::lsp
