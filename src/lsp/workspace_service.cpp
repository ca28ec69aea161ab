/*
 * Turns the initialize parameters into the store's folders and search paths, passes disk change
 * notices to the store, and answers workspace/symbol. Symbol starts the background scan on first
 * use, then blocks in short slices while the store runs its work. If the client gave a token it
 * sends $/progress begin, report and end notifications, and it waits at most 120 seconds before
 * searching whatever models are current by then.
 */
#include "lsp/workspace_service.h"

#include "lsp/uri.h"

#include <nlohmann/json.hpp>

namespace wf::lsp {

using nlohmann::json;

namespace {

// A folder given as a "file:" URI or as a path.
std::optional<std::string> FolderOf(const json& value) {
    // A leading slash means a plain path, taken as is; anything else must be a file: URI on this
    // host, or no folder comes out.
    if (!value.is_string()) return std::nullopt;
    std::string text = value.get<std::string>();
    if (!text.empty() && text[0] == '/') return text;
    return FileNameOfUri(text);
}

// How long workspace/symbol waits for the workspace scan, and how often it reports meanwhile.
constexpr std::chrono::seconds kScanWait{120};
constexpr std::chrono::milliseconds kProgressInterval{200};

} // namespace

void TWorkspaceService::ReadRoots(const json& params) {
    std::vector<std::string> folders, searchPaths;
    // A workspaceFolders array wins over rootUri and rootPath even when it is empty or none of its
    // entries converts.
    if (params.contains("workspaceFolders") && params["workspaceFolders"].is_array()) {
        for (const json& f : params["workspaceFolders"])
            if (f.is_object())
                if (auto folder = FolderOf(f.value("uri", json()))) folders.push_back(*folder);
    } else if (auto root = FolderOf(params.value("rootUri", json()))) {
        folders.push_back(*root);
    } else if (auto path = FolderOf(params.value("rootPath", json()))) {
        folders.push_back(*path);
    }
    const json options = params.value("initializationOptions", json::object());
    if (options.is_object() && options.contains("searchPaths") && options["searchPaths"].is_array())
        for (const json& p : options["searchPaths"])
            if (auto folder = FolderOf(p)) searchPaths.push_back(*folder);
    server_.Store->SetRoots(std::move(folders), std::move(searchPaths));
}

void TWorkspaceService::DidChangeWatchedFiles(const json& params, TMessages& out) {
    for (const json& change : params.at("changes")) {
        std::string uri = change.at("uri").get<std::string>();
        std::optional<std::string> file = FileNameOfUri(uri);
        // A non-file URI, or one the store does not follow, gets a warning log message (type 2)
        // instead of failing the request.
        if (!file || !server_.Store->WatchedFileChanged(*file, change.at("type").get<int>()))
            server_.Notify(
                "window/logMessage",
                {{"type", 2},
                 {"message", "not following " + uri +
                                 ": it is outside the workspace folders and search paths"}},
                out);
    }
}

void TWorkspaceService::StartScan() {
    if (!scan_.Started()) scan_.Start(*server_.Store);
}

json TWorkspaceService::Symbol(const json& params, TMessages& out) {
    StartScan();
    const json token = params.value("workDoneToken", json());
    // Progress is sent only for a string or number token; otherwise the wait is silent.
    const bool report = token.is_string() || token.is_number();
    auto progress = [&](json value) {
        server_.Notify("$/progress", {{"token", token}, {"value", std::move(value)}}, out);
        // Flushing each notification lets the client see it while this request is still blocked in
        // the loop below.
        server_.Flush(out);
    };
    size_t total = scan_.Total(), done = scan_.Done();
    // A finished scan, including one of zero units, sends no progress, so the division by total is
    // never reached with zero.
    if (done < total) {
        auto units = [&](size_t n) { return std::to_string(n) + "/" + std::to_string(total); };
        if (report)
            progress({{"kind", "begin"},
                      {"title", "Scanning workspace"},
                      {"message", units(done) + " units"},
                      {"percentage", done * 100 / total}});
        auto limit = std::chrono::steady_clock::now() + kScanWait;
        while (done < total && std::chrono::steady_clock::now() < limit) {
            // Returns once every unit is done or after the interval, so reports come about every
            // 200 ms; 30 of 120 units done reports 25 percent.
            server_.Store->RunUntil([&] { return scan_.Done() >= total; }, kProgressInterval);
            size_t now = scan_.Done();
            // No report when nothing moved, or when the scan just finished, since the end
            // notification follows.
            if (report && now != done && now < total)
                progress({{"kind", "report"},
                          {"message", units(now) + " units"},
                          {"percentage", now * 100 / total}});
            done = now;
        }
        if (report) progress({{"kind", "end"}, {"message", units(done) + " units"}});
    }
    return WorkspaceSymbols(*server_.Store, params.value("query", std::string()), server_.Encoding);
}

} // namespace wf::lsp
