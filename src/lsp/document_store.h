#pragma once
// The documents the client opened, kept as edit buffers of the headless host so that the module
// cache follows them as it follows an IDE's editors: an edit marks the module changed, the
// refresh thread parses it in the background after the cache's delay, and the new model is
// swapped in on the main thread. A request borrows the model of the current text through a
// lease; it waits for a parse that is already running, and parses at once otherwise.
//
// Besides open documents the server reads only files below the workspace folders and the
// configured search paths.
#include "host/cache_host.h"
#include "host/workspace.h"
#include "lsp/text_document.h"

#include <chrono>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <vector>

namespace wf::lsp {

class TDocumentStore {
public:
    TDocumentStore();
    ~TDocumentStore();
    TDocumentStore(const TDocumentStore&) = delete;
    TDocumentStore& operator=(const TDocumentStore&) = delete;

    // --- Where files may be read from
    void SetRoots(std::vector<std::string> workspaceFolders, std::vector<std::string> searchPaths);
    const std::vector<std::string>& WorkspaceFolders() const { return folders_; }
    bool IsUnderRoots(const std::string& fileName) const;

    // --- Documents. The ones that take a URI throw std::invalid_argument for a document that
    // is not open.
    TTextDocument& Open(const std::string& uri, std::string text, int64_t version);
    // Applies `contentChanges` (ranges or whole texts) in order.
    TTextDocument& Change(const std::string& uri, const nlohmann::json& contentChanges,
                          std::optional<int64_t> version, TPositionEncoding encoding);
    void Saved(const std::string& uri);
    void Close(const std::string& uri);
    TTextDocument* Find(const std::string& uri);
    TTextDocument& Get(const std::string& uri);
    // Brings the document's buffer to the front of the host, as the editor the user works in.
    void BringToFront(const std::string& uri);
    // The URI of the open document of a file name; empty when none is open.
    std::string UriOfOpenFile(const std::string& fileName) const;
    std::vector<std::string> OpenUris() const;

    // --- Files on disk changed (workspace/didChangeWatchedFiles): 1 created, 2 changed,
    // 3 deleted. Files outside the roots are refused; answers whether the change was taken.
    bool WatchedFileChanged(const std::string& fileName, int type);
    // Puts every unit below the workspace folders into the cache, to be parsed in the
    // background; answers their modules.
    std::vector<TModuleInfo*> AddWorkspaceFiles();

    // --- Models
    class TLease {
    public:
        TLease(TDocumentStore& store, TTextDocument& doc);
        ~TLease();
        TLease(const TLease&) = delete;
        TLease& operator=(const TLease&) = delete;

    private:
        TTextDocument& doc_;
        std::unique_ptr<TModelLock> lock_;
        TMessagesItem messages_;
    };
    // Whether the cache holds the model of the document's current text (no parse needed).
    bool ModelIsCurrent(const TTextDocument& doc);
    // The cache's module of an open document; null when the cache cannot hold it.
    TModuleInfo* ModuleOf(const TTextDocument& doc);
    // Documents whose model became current since the last call.
    std::set<std::string> TakeFreshModels();
    bool HasFreshModels() const { return !fresh_.empty(); }

    // Runs the cache's posted messages, timers and idle work without waiting.
    void ProcessPending() { host_.Loop().ProcessPending(); }
    // Runs the loop until `done` or `timeout`.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
        return host_.Loop().RunUntil(done, timeout);
    }
    THostEventLoop& Loop() { return host_.Loop(); }
    THostWorkspace& Host() { return host_; }
    TQorModuleCache& Cache() { return cache_->Cache(); }
    // Stops the cache's background work (the server's shutdown); models are not kept current
    // after it.
    void StopCache();
    // Waits for a background parse of `module` that is running; answers whether it is current.
    bool MakeCurrent(TModuleInfo& module);

private:
    struct TOpenDocument {
        std::unique_ptr<TTextDocument> Doc;
        std::string FileName;
    };
    TOpenDocument& Entry(const std::string& uri);
    void Mirror(const std::string& fileName, TByteRange range, std::string_view text);

    THostWorkspace host_;
    std::unique_ptr<THostModuleCache> cache_;
    std::unique_ptr<TModuleObserver> observer_;
    std::map<std::string, TOpenDocument> documents_;
    std::vector<std::string> folders_, searchPaths_;
    std::set<std::string> fresh_; // file names
    bool stopped_ = false;
};

} // namespace wf::lsp
