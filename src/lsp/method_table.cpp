// Every method the server takes: its handler and the capability it announces, in one place.
#include "lsp/command_service.h"
#include "lsp/language_server.h"

#include <array>
#include <nlohmann/json.hpp>

namespace wf::lsp {

using nlohmann::json;

namespace {

// Each sync entry returns only its own key inside a textDocumentSync object; the object is merged
// into the initialize capabilities.
json TextDocumentSync(json value) {
    return {{"textDocumentSync", std::move(value)}};
}

} // namespace

// The table is a function-local static built on the first call and shared afterwards, so the
// returned span stays valid for the life of the program. An entry left at the default kind is a
// Request and sets Answer; a Notification or SelfAnsweredRequest sets Run instead.
std::span<const TMethod> TLanguageServer::Methods() {
    using TCall = TMethodCall;
    using TServer = TLanguageServer;
    // These constants keep the designated initializers below short.
    constexpr TMethodKind Notification = TMethodKind::Notification;
    // Used by workspace/executeCommand, whose Run receives the request id so that it can answer
    // later.
    constexpr TMethodKind SelfAnsweredRequest = TMethodKind::SelfAnsweredRequest;
    // Designated initializers must follow TMethod's member order (Name, Kind, BeforeInitialize,
    // AfterShutdown, Answer, Run, Capability), so fields in an entry cannot be reordered;
    // std::array deduces its size from the entries.
    static const std::array kMethods = {
        // Lifetime
        TMethod{.Name = "initialize",
                .BeforeInitialize = true,
                .AfterShutdown = true,
                .Answer = [](TServer& s, const TCall& c) { return s.Initialize(c.Params); }},
        TMethod{.Name = "initialized",
                .Kind = Notification,
                .Run = [](TServer& s, const TCall& c) { s.Initialized(c.Out); }},
        TMethod{.Name = "shutdown",
                .AfterShutdown = true,
                .Answer = [](TServer& s, const TCall& c) { return s.Shutdown(c.Out); }},
        TMethod{.Name = "exit",
                .Kind = Notification,
                .BeforeInitialize = true,
                .Run = [](TServer& s, const TCall&) { s.exited_ = true; }},
        // Handled by the batch, before the request it names runs.
        TMethod{
            .Name = "$/cancelRequest", .Kind = Notification, .Run = [](TServer&, const TCall&) {}},

        // Documents
        TMethod{.Name = "textDocument/didOpen",
                .Kind = Notification,
                .Run = [](TServer& s, const TCall& c) { s.documents_.DidOpen(c.Params); },
                .Capability =
                    [](TServer&) {
                        // didClose returns the same openClose setting, so announcing both gives
                        // one consistent value.
                        return TextDocumentSync({{"openClose", true}});
                    }},
        TMethod{.Name = "textDocument/didChange",
                .Kind = Notification,
                .Run = [](TServer& s, const TCall& c) { s.documents_.DidChange(c.Params); },
                // Incremental.
                .Capability =
                    [](TServer&) {
                        // With this setting clients send ranged edits, so DidChange has to apply
                        // partial changes rather than whole texts.
                        return TextDocumentSync({{"change", 2}});
                    }},
        TMethod{.Name = "textDocument/didSave",
                .Kind = Notification,
                .Run = [](TServer& s, const TCall& c) { s.documents_.DidSave(c.Params); },
                .Capability =
                    [](TServer&) {
                        // Saves then carry no text, so DidSave works only from the text the
                        // document already holds.
                        return TextDocumentSync({{"save", {{"includeText", false}}}});
                    }},
        TMethod{.Name = "textDocument/didClose",
                .Kind = Notification,
                .Run = [](TServer& s, const TCall& c) { s.documents_.DidClose(c.Params, c.Out); },
                .Capability =
                    [](TServer&) {
                        return TextDocumentSync({{"openClose", true}});
                    }},
        TMethod{.Name = "wayfinder/cursorMoved",
                .Kind = Notification,
                .Run = [](TServer& s, const TCall& c) { s.documents_.CursorMoved(c.Params); }},

        // Model requests
        TMethod{
            .Name = "textDocument/documentSymbol",
            .Answer = [](TServer& s, const TCall& c) { return s.models_.DocumentSymbol(c.Params); },
            .Capability =
                [](TServer&) {
                    // Fixed capabilities ignore the server; only the command entries read it.
                    return json{{"documentSymbolProvider", true}};
                }},
        TMethod{
            .Name = "textDocument/foldingRange",
            .Answer = [](TServer& s, const TCall& c) { return s.models_.FoldingRange(c.Params); },
            .Capability =
                [](TServer&) {
                    return json{{"foldingRangeProvider", true}};
                }},
        TMethod{
            .Name = "textDocument/definition",
            .Answer = [](TServer& s,
                         const TCall& c) { return s.models_.Link(c.Params, TLinkTarget::Partner); },
            .Capability =
                [](TServer&) {
                    return json{{"definitionProvider", true}};
                }},
        TMethod{.Name = "textDocument/declaration",
                .Answer =
                    [](TServer& s, const TCall& c) {
                        return s.models_.Link(c.Params, TLinkTarget::Declaration);
                    },
                .Capability =
                    [](TServer&) {
                        return json{{"declarationProvider", true}};
                    }},
        TMethod{.Name = "textDocument/implementation",
                .Answer =
                    [](TServer& s, const TCall& c) {
                        return s.models_.Link(c.Params, TLinkTarget::Implementation);
                    },
                .Capability =
                    [](TServer&) {
                        return json{{"implementationProvider", true}};
                    }},
        TMethod{.Name = "textDocument/hover",
                .Answer = [](TServer& s, const TCall& c) { return s.models_.Hover(c.Params); },
                .Capability =
                    [](TServer&) {
                        return json{{"hoverProvider", true}};
                    }},
        TMethod{.Name = "textDocument/completion",
                .Answer =
                    [](TServer& s, const TCall& c) {
                        // The completion handler borrows the command service's snippet store, so
                        // commands_ must be set before a completion request arrives.
                        return s.models_.Completion(c.Params, s.commands_->PascalSnippets());
                    },
                .Capability =
                    [](TServer&) {
                        // An empty options object announces completion without trigger characters
                        // or resolve support.
                        return json{{"completionProvider", json::object()}};
                    }},
        TMethod{.Name = "wayfinder/explorer",
                .Answer = [](TServer& s, const TCall& c) { return s.models_.Explorer(c.Params); }},

        // Commands
        TMethod{.Name = "workspace/executeCommand",
                .Kind = SelfAnsweredRequest,
                .Run = [](TServer& s,
                          const TCall& c) { s.commands_->ExecuteCommand(c.Id, c.Params, c.Out); },
                .Capability =
                    [](TServer& s) {
                        // Read while the initialize answer is built; at throws if the command
                        // service's capabilities lack the key.
                        return json{{"executeCommandProvider",
                                     s.commands_->Capabilities().at("executeCommandProvider")}};
                    }},
        TMethod{.Name = "textDocument/codeAction",
                .Answer =
                    [](TServer& s, const TCall& c) {
                        // The model is borrowed through the document service, and the command
                        // service receives the document itself rather than a JSON answer.
                        return s.documents_.WithModel(c.Params, [&](TTextDocument& doc) {
                            return s.commands_->CodeActions(doc, c.Params);
                        });
                    },
                .Capability =
                    [](TServer& s) {
                        // Same lookup as for executeCommand, so Capabilities() is called once for
                        // each of these two entries.
                        return json{{"codeActionProvider",
                                     s.commands_->Capabilities().at("codeActionProvider")}};
                    }},
        TMethod{.Name = "wayfinder/keyBindings",
                .Answer = [](TServer& s, const TCall&) { return s.commands_->KeyBindings(); }},

        // Workspace
        TMethod{.Name = "workspace/symbol",
                .Answer = [](TServer& s,
                             const TCall& c) { return s.workspace_.Symbol(c.Params, c.Out); },
                .Capability =
                    [](TServer&) {
                        // The handler also gets the out list, so answering may queue further
                        // messages.
                        return json{{"workspaceSymbolProvider", true}};
                    }},
        TMethod{.Name = "workspace/didChangeWatchedFiles",
                .Kind = Notification,
                .Run = [](TServer& s,
                          const TCall& c) { s.workspace_.DidChangeWatchedFiles(c.Params, c.Out); }},
    };
    // The span refers to the static array.
    return kMethods;
}

// Linear search by name; Request and SelfAnsweredRequest both count as requests, so a name sent
// with the wrong kind (a request for a notification, or the reverse) is not found.
const TMethod* TLanguageServer::FindMethod(const std::string& name, bool request) {
    for (const TMethod& m : Methods())
        if (m.Name == name && (m.Kind != TMethodKind::Notification) == request) return &m;
    // An unknown name and a kind mismatch both return null, leaving the caller to decide the
    // response.
    return nullptr;
}

} // namespace wf::lsp
