#include "lsp/document_store.h"

#include <nlohmann/json.hpp>

#include "host/source_folders.h"
#include "lsp/uri.h"

#include <filesystem>
#include <stdexcept>

namespace wf::lsp {

namespace {

// The units a workspace is made of; include files are parsed as part of their units.
const std::vector<std::string> kUnitExtensions = {".pas", ".pp", ".dpr", ".dpk", ".lpr"};

// How long a request waits for a parse that the refresh thread is already running.
constexpr std::chrono::milliseconds kRunningParseWait{30000};

std::string FileNameOf(const std::string& uri) {
    // Documents without a file ("untitled:") are known by their URI; the cache holds none of
    // them, so they are parsed where they are asked for.
    return FileNameOfUri(uri).value_or(uri);
}

std::string NormalFolder(const std::string& folder) {
    std::string normal = std::filesystem::path(folder).lexically_normal().string();
    if (normal.empty() || normal.back() != '/') normal += '/';
    return normal;
}

} // namespace

TDocumentStore::TDocumentStore() {
    cache_ = std::make_unique<THostModuleCache>(host_, nullptr);
    observer_ = std::make_unique<TModuleObserver>(cache_->Cache());
    observer_->OnModuleChanged = [this](TModuleInfo& module) {
        if (module.State() == misCurrent) fresh_.insert(module.ModuleName());
    };
}

TDocumentStore::~TDocumentStore() {
    StopCache();
}

void TDocumentStore::StopCache() {
    if (stopped_) return;
    stopped_ = true;
    observer_.reset();
    cache_->Shutdown();
}

void TDocumentStore::SetRoots(std::vector<std::string> workspaceFolders,
                              std::vector<std::string> searchPaths) {
    folders_.clear();
    searchPaths_.clear();
    for (const std::string& f : workspaceFolders) folders_.push_back(NormalFolder(f));
    for (const std::string& f : searchPaths) searchPaths_.push_back(NormalFolder(f));
}

bool TDocumentStore::IsUnderRoots(const std::string& fileName) const {
    std::string normal = std::filesystem::path(fileName).lexically_normal().string();
    auto under = [&](const std::vector<std::string>& roots) {
        for (const std::string& root : roots)
            if (normal.size() > root.size() && normal.compare(0, root.size(), root) == 0)
                return true;
        return false;
    };
    return under(folders_) || under(searchPaths_);
}

TDocumentStore::TOpenDocument& TDocumentStore::Entry(const std::string& uri) {
    auto it = documents_.find(uri);
    if (it == documents_.end()) throw std::invalid_argument("document not open: " + uri);
    return it->second;
}

TTextDocument* TDocumentStore::Find(const std::string& uri) {
    auto it = documents_.find(uri);
    return it == documents_.end() ? nullptr : it->second.Doc.get();
}

TTextDocument& TDocumentStore::Get(const std::string& uri) {
    return *Entry(uri).Doc;
}

void TDocumentStore::BringToFront(const std::string& uri) {
    auto it = documents_.find(uri);
    if (it == documents_.end()) return;
    THostEditBuffer* buffer = host_.FindBuffer(it->second.FileName);
    if (buffer && host_.TopBuffer() != buffer)
        if (IEditView* view = buffer->TopView()) host_.ActivateView(*view);
}

std::string TDocumentStore::UriOfOpenFile(const std::string& fileName) const {
    for (const auto& [uri, entry] : documents_)
        if (entry.FileName == fileName) return uri;
    return {};
}

std::vector<std::string> TDocumentStore::OpenUris() const {
    std::vector<std::string> uris;
    for (const auto& entry : documents_) uris.push_back(entry.first);
    return uris;
}

TTextDocument& TDocumentStore::Open(const std::string& uri, std::string text, int64_t version) {
    std::string fileName = FileNameOf(uri);
    // Room to type in: the first keystrokes must not move the whole text to a larger block.
    auto withRoom = [](const std::string& t) {
        std::string copy;
        copy.reserve(t.size() + t.size() / 8 + 4096);
        copy = t;
        return copy;
    };
    // The buffer announces the file to the cache, which adds its module.
    THostEditBuffer* buffer = host_.OpenText(fileName, withRoom(text));
    if (!buffer) throw std::runtime_error("the host refused to open " + fileName);
    // The client keeps the undo of its typing; the server's command undo is its own.
    buffer->SetUndoDepth(1);
    TOpenDocument& entry = documents_[uri];
    entry.FileName = fileName;
    entry.Doc = std::make_unique<TTextDocument>(uri, withRoom(text), version);
    return *entry.Doc;
}

void TDocumentStore::Mirror(const std::string& fileName, TByteRange range, std::string_view text) {
    // The buffer tells its notifiers, and through them the cache, that it changed.
    if (THostEditBuffer* buffer = host_.FindBuffer(fileName))
        buffer->ReplaceRange(range.From, range.To - range.From, text);
}

TTextDocument& TDocumentStore::Change(const std::string& uri, const nlohmann::json& contentChanges,
                                      std::optional<int64_t> version, TPositionEncoding encoding) {
    TOpenDocument& entry = Entry(uri);
    TTextDocument& doc = *entry.Doc;
    for (const nlohmann::json& change : contentChanges) {
        std::string text = change.at("text").get<std::string>();
        if (!change.contains("range")) {
            doc.SetText(text);
            if (THostEditBuffer* buffer = host_.FindBuffer(entry.FileName))
                buffer->ReplaceText(text);
            continue;
        }
        const nlohmann::json& range = change["range"];
        TLspPosition start{range.at("start").at("line").get<int32_t>(),
                           range.at("start").at("character").get<int32_t>()};
        TLspPosition end{range.at("end").at("line").get<int32_t>(),
                         range.at("end").at("character").get<int32_t>()};
        Mirror(entry.FileName, doc.Replace(start, end, text, encoding), text);
    }
    if (version) doc.SetVersion(*version);
    return doc;
}

void TDocumentStore::Saved(const std::string& uri) {
    TOpenDocument& entry = Entry(uri);
    if (THostEditBuffer* buffer = host_.FindBuffer(entry.FileName)) buffer->SetModified(false);
}

void TDocumentStore::Close(const std::string& uri) {
    auto it = documents_.find(uri);
    if (it == documents_.end()) return;
    std::string fileName = it->second.FileName;
    documents_.erase(it);
    host_.Close(fileName);
    // A file outside the roots was readable only while the client had it open.
    if (!IsUnderRoots(fileName))
        if (TModuleInfo* module = Cache().FindModule(fileName)) Cache().RemoveModule(*module);
    fresh_.erase(fileName);
}

bool TDocumentStore::WatchedFileChanged(const std::string& fileName, int type) {
    if (!IsUnderRoots(fileName)) return false;
    // An open document's text comes from the client, whatever the disk says.
    if (!UriOfOpenFile(fileName).empty()) return true;
    TModuleInfo* module = Cache().FindModule(fileName);
    switch (type) {
    case 1: // created
        if (!module) Cache().GetModule(fileName);
        break;
    case 2: // changed: read again in the background
        if (module) Cache().SetState(*module, misStale);
        break;
    case 3: // deleted
        if (module) Cache().RemoveModule(*module);
        break;
    default: return false;
    }
    return true;
}

std::vector<TModuleInfo*> TDocumentStore::AddWorkspaceFiles() {
    std::vector<TModuleInfo*> modules;
    for (const std::string& folder : folders_)
        for (const std::string& file : ListSourceFiles(folder, kUnitExtensions).Files)
            if (TModuleInfo* module = Cache().GetModule(file)) modules.push_back(module);
    return modules;
}

TModuleInfo* TDocumentStore::ModuleOf(const TTextDocument& doc) {
    auto it = documents_.find(doc.Uri());
    if (it == documents_.end()) return nullptr;
    return Cache().FindModule(it->second.FileName);
}

bool TDocumentStore::ModelIsCurrent(const TTextDocument& doc) {
    TModuleInfo* module = ModuleOf(doc);
    return module && module->State() == misCurrent;
}

bool TDocumentStore::MakeCurrent(TModuleInfo& module) {
    if (module.State() == misCurrent) return true;
    // The refresh thread is parsing this very text: its result is as good as a parse here and
    // arrives sooner. A module only queued is parsed here rather than behind the thread's queue.
    if (module.State() == misParsing && Cache().HasRefreshThread())
        RunUntil([&] { return module.State() != misParsing; }, kRunningParseWait);
    return Cache().EnsureParsed(module);
}

std::set<std::string> TDocumentStore::TakeFreshModels() {
    std::set<std::string> uris;
    for (const std::string& fileName : fresh_) {
        std::string uri = UriOfOpenFile(fileName);
        if (!uri.empty()) uris.insert(uri);
    }
    fresh_.clear();
    return uris;
}

TDocumentStore::TLease::TLease(TDocumentStore& store, TTextDocument& doc) : doc_(doc) {
    TModuleInfo* module = store.ModuleOf(doc);
    // Without a current model of this text (a file the cache does not hold) the document parses
    // itself.
    if (!module || !store.MakeCurrent(*module)) return;
    lock_ = std::make_unique<TModelLock>(store.Cache(), *module);
    for (const TMessageDetails& m : module->Messages())
        messages_.AddRawMessage(m.Text, m.Line, m.Severity, m.Col);
    doc_.Borrow(module->Model(), &messages_);
}

TDocumentStore::TLease::~TLease() {
    doc_.Unborrow();
}

} // namespace wf::lsp
