/*
 * Reads the workspace roots at initialize, follows watched-file changes and cursor moves, answers
 * workspace/symbol after waiting for the workspace scan, and publishes diagnostics. A cursor move
 * updates the trackers at once but looks the entity up only when the store's model is current.
 * Settle later sends pending user messages and the diagnostics queued in diagnosticsDue_, then
 * lets the store process pending work and take its fresh models. Models are read while a
 * TDocumentStore::TLease on the document is held.
 */
#include "lsp/language_server.h"
#include "lsp/model_requests.h"
#include "lsp/uri.h"

namespace wf::lsp {

using nlohmann::json;

namespace {

// A folder given as a "file:" URI or as a path.
std::optional<std::string> FolderOf(const json& value) {
    if (!value.is_string()) return std::nullopt;
    std::string text = value.get<std::string>();
    // Text starting with '/' is taken as a path as it is; anything else must be a file URI, else
    // nullopt.
    if (!text.empty() && text[0] == '/') return text;
    return FileNameOfUri(text);
}

// How long workspace/symbol waits for the workspace scan, and how often it reports meanwhile.
constexpr std::chrono::seconds kScanWait{120};
constexpr std::chrono::milliseconds kProgressInterval{200};

// A position of a notification; negative values are refused.
TLspPosition PositionOf(const json& params) {
    // A missing field throws from at(), a non-integer from get(); only negative values throw
    // std::invalid_argument.
    const json& p = params.at("position");
    TLspPosition at{p.at("line").get<int32_t>(), p.at("character").get<int32_t>()};
    if (at.Line < 0 || at.Character < 0)
        throw std::invalid_argument("position must not be negative");
    return at;
}

} // namespace

void TLanguageServer::ReadRoots(const json& params) {
    std::vector<std::string> folders, searchPaths;
    // Only the first source present is used: workspaceFolders, else rootUri, else rootPath. An
    // array with no usable entry leaves the folders empty and does not fall back to rootUri.
    if (params.contains("workspaceFolders") && params["workspaceFolders"].is_array()) {
        for (const json& f : params["workspaceFolders"])
            if (f.is_object())
                if (auto folder = FolderOf(f.value("uri", json()))) folders.push_back(*folder);
    } else if (auto root = FolderOf(params.value("rootUri", json()))) {
        folders.push_back(*root);
    } else if (auto path = FolderOf(params.value("rootPath", json()))) {
        folders.push_back(*path);
    }
    // A missing or non-object initializationOptions gives no search paths; entries FolderOf
    // refuses are skipped.
    const json options = params.value("initializationOptions", json::object());
    if (options.is_object() && options.contains("searchPaths") && options["searchPaths"].is_array())
        for (const json& p : options["searchPaths"])
            if (auto folder = FolderOf(p)) searchPaths.push_back(*folder);
    store_->SetRoots(std::move(folders), std::move(searchPaths));
}

void TLanguageServer::DidChangeWatchedFiles(const json& params, TMessages& out) {
    // A change that is no file URI, or that the store declines, is logged as a warning (type 2)
    // and the remaining changes still go on.
    for (const json& change : params.at("changes")) {
        std::string uri = change.at("uri").get<std::string>();
        std::optional<std::string> file = FileNameOfUri(uri);
        if (!file || !store_->WatchedFileChanged(*file, change.at("type").get<int>()))
            Notify("window/logMessage",
                   {{"type", 2},
                    {"message", "not following " + uri +
                                    ": it is outside the workspace folders and search paths"}},
                   out);
    }
}

void TLanguageServer::CursorMoved(const json& params) {
    std::string uri = params.at("textDocument").at("uri").get<std::string>();
    TTextDocument& doc = store_->Get(uri);
    TLspPosition at = PositionOf(params);
    topModule_.Follow(uri);
    // A line beyond the text reads as an empty line, so the column becomes 1.
    currentEntity_.Moved(uri, at.Line,
                         ColumnOfCharacter(doc.Line(at.Line), at.Character, encoding_));
    // The entity is found now when the model is current, else once it is (see OnIdle); the
    // cursor never waits for a parse.
    if (store_->ModelIsCurrent(doc)) {
        // The lease lasts only while the entity is looked up in the model.
        TDocumentStore::TLease lease(*store_, doc);
        currentEntity_.Update(doc.Model());
    }
}

json TLanguageServer::WorkspaceSymbol(const json& params) {
    // The first workspace/symbol starts the scan; later requests reuse it.
    if (!scan_.Started()) scan_.Start(*store_);
    const json token = params.value("workDoneToken", json());
    // Progress goes out only for a string or number token, and only when a progress list exists.
    const bool report = (token.is_string() || token.is_number()) && progressOut_;
    auto progress = [&](json value) {
        // Flushed at once so the client sees each step while the request is still waiting.
        Notify("$/progress", {{"token", token}, {"value", std::move(value)}}, *progressOut_);
        Flush(*progressOut_);
    };
    size_t total = scan_.Total(), done = scan_.Done();
    // Waits only while the scan is unfinished, and total then is above 0. Example: 30 of 120 units
    // done gives percentage 25.
    if (done < total) {
        auto units = [&](size_t n) { return std::to_string(n) + "/" + std::to_string(total); };
        if (report)
            progress({{"kind", "begin"},
                      {"title", "Scanning workspace"},
                      {"message", units(done) + " units"},
                      {"percentage", done * 100 / total}});
        auto limit = std::chrono::steady_clock::now() + kScanWait;
        // Waits at most kScanWait in slices of kProgressInterval while the store's loop runs;
        // after the limit the answer uses what has been scanned so far.
        while (done < total && std::chrono::steady_clock::now() < limit) {
            store_->RunUntil([&] { return scan_.Done() >= total; }, kProgressInterval);
            size_t now = scan_.Done();
            // The final count gets no report of its own; the end message carries it.
            if (report && now != done && now < total)
                progress({{"kind", "report"},
                          {"message", units(now) + " units"},
                          {"percentage", now * 100 / total}});
            done = now;
        }
        if (report) progress({{"kind", "end"}, {"message", units(done) + " units"}});
    }
    return WorkspaceSymbols(*store_, params.value("query", std::string()), encoding_);
}

void TLanguageServer::Flush(TMessages& out) {
    if (send_) send_(out);
}

void TLanguageServer::PublishDiagnostics(TTextDocument& doc, TMessages& out) {
    // When building the diagnostics throws, an error (type 1) is logged and nothing is published
    // for this document.
    json diagnostics;
    try {
        TDocumentStore::TLease lease(*store_, doc);
        diagnostics = Diagnostics(doc, encoding_);
    } catch (const std::exception& e) {
        Notify("window/logMessage", {{"type", 1}, {"message", doc.Uri() + ": " + e.what()}}, out);
        return;
    }
    Notify("textDocument/publishDiagnostics",
           {{"uri", doc.Uri()}, {"version", doc.Version()}, {"diagnostics", diagnostics}}, out);
}

void TLanguageServer::Settle(TMessages& out) {
    SendUserMessages(out);
    // A queued URI whose document is no longer found is skipped; the queue is emptied either way.
    for (const std::string& uri : diagnosticsDue_)
        if (TTextDocument* doc = store_->Find(uri)) PublishDiagnostics(*doc, out);
    diagnosticsDue_.clear();
    store_->ProcessPending();
    store_->TakeFreshModels();
}

} // namespace wf::lsp
