/*
 * Keeps the document store in step with the client's open, change, save and close notifications,
 * and decides when diagnostics are published. Each of these notifications adds its document to
 * diagnosticsDue_; OnIdle publishes a document once its model is current or it has no cached
 * module, and Settle publishes all of them at once. Requests that need a model go through
 * WithModel, which holds a lease on the document while the answer is computed. The top module
 * follows every document touched, and the cursor's entity is updated whenever its document's model
 * is read.
 */
#include "lsp/document_service.h"

#include "lsp/model_requests.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace wf::lsp {

using nlohmann::json;

namespace {

// Throws when the text document or its uri is missing.
std::string UriParam(const json& params) {
    return params.at("textDocument").at("uri").get<std::string>();
}

// A position of a notification; negative values are refused.
TLspPosition PositionOf(const json& params) {
    const json& p = params.at("position");
    TLspPosition at{p.at("line").get<int32_t>(), p.at("character").get<int32_t>()};
    if (at.Line < 0 || at.Character < 0)
        throw std::invalid_argument("position must not be negative");
    return at;
}

} // namespace

TTextDocument& TDocumentService::Document(const json& params) {
    return server_.Store->Get(UriParam(params));
}

json TDocumentService::WithModel(const json& params,
                                 const std::function<json(TTextDocument&)>& answer) {
    TTextDocument& doc = Document(params);
    server_.TopModule.Follow(doc.Uri());
    // Held until the answer has been computed.
    TDocumentStore::TLease lease(*server_.Store, doc);
    // The cursor's entity follows as soon as its document's model is current.
    if (doc.Uri() == server_.CurrentEntity.Uri()) server_.CurrentEntity.Update(doc.Model());
    return answer(doc);
}

void TDocumentService::DidOpen(const json& params) {
    const json& item = params.at("textDocument");
    std::string uri = item.at("uri").get<std::string>();
    // A missing version is taken as 0.
    server_.Store->Open(uri, item.at("text").get<std::string>(), item.value("version", int64_t(0)));
    server_.TopModule.Follow(uri);
    diagnosticsDue_.insert(uri);
}

void TDocumentService::DidChange(const json& params) {
    std::string uri = UriParam(params);
    std::optional<int64_t> version;
    // Without a version the store's Change gets none.
    if (params["textDocument"].contains("version"))
        version = params["textDocument"]["version"].get<int64_t>();
    server_.Store->Change(uri, params.at("contentChanges"), version, server_.Encoding);
    server_.TopModule.Follow(uri);
    diagnosticsDue_.insert(uri);
}

void TDocumentService::DidSave(const json& params) {
    std::string uri = Document(params).Uri();
    server_.Store->Saved(uri);
    server_.TopModule.Follow(uri);
    diagnosticsDue_.insert(uri);
}

void TDocumentService::DidClose(const json& params, TMessages& out) {
    std::string uri = UriParam(params);
    // Counts the text of the document being dropped, before Close discards it.
    if (TTextDocument* doc = server_.Store->Find(uri)) server_.DroppedBytes += doc->Text().size();
    server_.Store->Close(uri);
    diagnosticsDue_.erase(uri);
    server_.TopModule.Closed(uri);
    server_.CurrentEntity.Closed(uri);
    // Clears what the editor still shows for a document it no longer has open.
    server_.Notify("textDocument/publishDiagnostics",
                   {{"uri", uri}, {"diagnostics", json::array()}}, out);
}

void TDocumentService::CursorMoved(const json& params) {
    std::string uri = UriParam(params);
    TDocumentStore& store = *server_.Store;
    TTextDocument& doc = store.Get(uri);
    TLspPosition at = PositionOf(params);
    server_.TopModule.Follow(uri);
    // The column is worked out on the cursor's own line.
    server_.CurrentEntity.Moved(
        uri, at.Line, ColumnOfCharacter(doc.Line(at.Line), at.Character, server_.Encoding));
    // The entity is found now when the model is current, else once it is (see OnIdle); the
    // cursor never waits for a parse.
    if (store.ModelIsCurrent(doc)) {
        TDocumentStore::TLease lease(store, doc);
        server_.CurrentEntity.Update(doc.Model());
    }
}

void TDocumentService::PublishDiagnostics(TTextDocument& doc, TMessages& out) {
    json diagnostics;
    try {
        TDocumentStore::TLease lease(*server_.Store, doc);
        // A failure is logged as an error and nothing is published; OnIdle drops the document from
        // the list either way.
        diagnostics = Diagnostics(doc, server_.Encoding);
    } catch (const std::exception& e) {
        server_.Notify("window/logMessage", {{"type", 1}, {"message", doc.Uri() + ": " + e.what()}},
                       out);
        return;
    }
    server_.Notify("textDocument/publishDiagnostics",
                   {{"uri", doc.Uri()}, {"version", doc.Version()}, {"diagnostics", diagnostics}},
                   out);
}

void TDocumentService::OnIdle(TMessages& out) {
    TDocumentStore& store = *server_.Store;
    store.ProcessPending();
    std::set<std::string> fresh = store.TakeFreshModels();
    // The entity is updated only when its own document has a fresh model.
    if (fresh.count(server_.CurrentEntity.Uri()))
        if (TTextDocument* doc = store.Find(server_.CurrentEntity.Uri())) {
            TDocumentStore::TLease lease(store, *doc);
            server_.CurrentEntity.Update(doc->Model());
        }
    for (auto it = diagnosticsDue_.begin(); it != diagnosticsDue_.end();) {
        TTextDocument* doc = store.Find(*it);
        if (!doc) {
            it = diagnosticsDue_.erase(it);
            continue;
        }
        // A document the cache does not hold is parsed by itself; every other one waits for
        // its background parse.
        if (store.ModuleOf(*doc) && !store.ModelIsCurrent(*doc)) {
            ++it;
            continue;
        }
        PublishDiagnostics(*doc, out);
        it = diagnosticsDue_.erase(it);
    }
}

// Publishes every due document whether its model is current or not; the fresh models taken
// afterwards are dropped, so the next OnIdle does not act on them.
void TDocumentService::Settle(TMessages& out) {
    for (const std::string& uri : diagnosticsDue_)
        if (TTextDocument* doc = server_.Store->Find(uri)) PublishDiagnostics(*doc, out);
    diagnosticsDue_.clear();
    server_.Store->ProcessPending();
    server_.Store->TakeFreshModels();
}

} // namespace wf::lsp
