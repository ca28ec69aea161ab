#pragma once
// The module cache: one parsed model per known module, kept current by a background refresh
// thread and swapped in on the main thread when nobody uses the old one.
//
// Threads. Everything here runs on the main thread except the refresh thread (see
// refresh_thread.h), which shares the critical section, the event and the message window. A
// model handed out stays valid until the next swap of its module; a client that walks it for a
// while (a tree build, an edit) locks it with a token, and a locked module is never swapped,
// replaced or freed.
//
// Life: construct, Start (refresh thread, idle hook, first Reset), use, Shutdown (also run by
// the destructor). Start and Shutdown are separate from construction so that the thread never
// sees a half-built or half-destroyed cache.
#include "engine/cache/cache_platform.h"
#include "engine/cache/cache_types.h"
#include "engine/cache/message_window.h"
#include "engine/cache/module_info.h"
#include "engine/cache/module_observer.h"
#include "engine/cache/ref_counted.h"
#include "engine/parsers/module_explorer.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace wf {

class TModuleRefreshThread;
class TDelegateItem;

// One scheduling pass snapshots about this many characters at most.
inline constexpr size_t kScheduleBudget = 250000;
// How long the refresh thread sleeps without work, and with only locked stale modules.
inline constexpr std::chrono::milliseconds kIdleWait{5000};
inline constexpr std::chrono::milliseconds kLockedStaleWait{2000};
// How long shutdown waits for the refresh thread.
inline constexpr std::chrono::milliseconds kThreadStopWait{5000};
inline constexpr const char* kUnsupportedEncodingMessage = "Unsupported text encoding";

// The text of a module with what is known about it.
struct TSourceText {
    std::string Text;
    int64_t Age = kUnknownFileAge;
    bool EncodingError = false;
};

class TModuleCache {
public:
    using TParserFactory =
        std::function<std::unique_ptr<TModuleExplorer>(const TModuleInfo& module)>;

    TModuleCache(ICachePlatform& platform, ICacheEventQueue& queue);
    virtual ~TModuleCache();
    TModuleCache(const TModuleCache&) = delete;
    TModuleCache& operator=(const TModuleCache&) = delete;

    // Hooks idle time, starts the refresh thread (when the debug switches allow) and resets.
    virtual void Start();
    // Stops the thread (waiting at most kThreadStopWait, then leaving it behind: a parse is never
    // killed), drops the observers and the hooks. With `libraryUnloading` the wait is skipped.
    // Safe to call twice.
    virtual void Shutdown(bool libraryUnloading = false);
    bool IsShutDown() const { return shutDown_; }

    // --- Virtual operations
    virtual void CheckFileAges();
    // The module explorer of the module's language; the refresh thread calls it too (under the
    // critical section).
    virtual std::unique_ptr<TModuleExplorer> CreateModuleParser(const TModuleInfo& module);
    virtual bool CanCacheFile(const std::string& fileName);
    // Top-level type names of a language.
    virtual std::vector<std::string> ListTypes(TSourceLanguageKind language, TCodeItemKinds kinds);
    // The editor buffer when the file is open, else the file.
    virtual std::string FileText(const std::string& fileName) { return {}; }
    virtual void TypeLocations(const std::string& name, TTypeLocationMode mode,
                               TSourceLanguageKind language, TCodeItemKinds kinds,
                               TTypeLocationList& list);
    // The module that declares a type (its file name part only when asked); empty when unknown.
    virtual std::string FindModuleOfType(TSourceLanguageKind language, const std::string& typeName,
                                         TCodeItemKinds kinds, bool fileNameOnly = false);
    // Parse now when the module is not current. Null for an unknown module.
    virtual TModuleItem* ModelByKey(int32_t key);
    virtual TModuleItem* ModelByName(const std::string& name);
    // Finds the module of a file, creating it when the file can be cached.
    virtual TModuleInfo* GetModule(const std::string& fileName) = 0;
    virtual bool EditorTextOf(const TModuleInfo& module, TEditorText& text) { return false; }
    virtual int64_t EditorFileAge(const std::string& fileName) { return kUnknownFileAge; }
    // Adds the editor and project files (see TQorModuleCache).
    virtual void ProjectOpened() {}
    virtual bool IsFileOpen(const std::string& fileName) { return false; }
    virtual bool WriteEditorText(const std::string& fileName, const std::string& text) {
        return false;
    }
    // The text of a module with its age; main thread.
    virtual TSourceText TakeSourceText(TModuleInfo& module) { return {}; }
    // Empties the list, restarts the keys, adds the project's files and schedules them.
    virtual void Reset();

    // --- Modules
    TModuleInfo* FindModule(const std::string& name) const { return modules_.FindByName(name); }
    TModuleInfo* FindModuleByKey(int32_t key) const { return modules_.FindByKey(key); }
    const TModuleInfoList& Modules() const { return modules_; }
    int ModuleCount() const { return modules_.Count(); }
    // Sets a state under the lock; see the transitions in module_info.h. A module in the list
    // announces the change with the module-changed message.
    void SetState(TModuleInfo& module, TModuleState state);
    // The module changed: wait for the delay, then re-parse.
    void Invalidate(TModuleInfo& module);
    // Invalidate and move to the front of the list.
    void InvalidateAndPrioritise(TModuleInfo& module);
    void InvalidateAll();
    void Clear();
    void RemoveModule(TModuleInfo& module);
    // Parses now unless the module is locked; answers whether the module is current.
    bool EnsureParsed(TModuleInfo& module);
    // Takes the module's text into its snapshot and marks it queued.
    void Queue(TModuleInfo& module);

    // --- Lock tokens. A token is any non-zero number; NewLockToken hands out fresh ones.
    // Locking with a second token while locked, or unlocking with a token that does not hold
    // the lock, aborts silently (EAbort).
    static uint32_t NewLockToken();
    void LockModel(TModuleInfo& module, uint32_t token);
    void UnlockModel(TModuleInfo& module, uint32_t token);
    void ForceUnlock(TModuleInfo& module);

    // --- The critical section, counting the cache's own nesting.
    void EnterLock();
    void LeaveLock();
    int LockDepth() const { return lockDepth_; }

    // --- Observers
    void AddObserver(TModuleObserver* observer);
    void RemoveObserver(TModuleObserver* observer);

    // --- Delegate types of every current model, safe to ask from any thread (the parser asks
    // while it runs on the refresh thread). A copy is returned.
    std::unique_ptr<TDelegateItem> FindDelegate(std::string_view name,
                                                TSourceLanguageKind language);
    std::vector<std::string> DelegateNames(TSourceLanguageKind language);

    // --- Parts of the machinery, for the host and for tests.
    ICachePlatform& Platform() const { return platform_; }
    ICacheEventQueue& EventQueue() const { return queue_; }
    void SetParserFactory(TParserFactory factory) { parserFactory_ = std::move(factory); }
    // Runs what the main thread does at idle time.
    void ApplyParsedResults();
    bool ParsedResultsPending() const { return parsedResults_; }
    bool HasRefreshThread() const { return thread_ != nullptr; }
    // Whether the refresh thread ended (or was left behind) at shutdown.
    bool RefreshThreadEnded() const { return threadEnded_; }
    // Called when a message of the message window arrives; public for the host's tests.
    void HandleMessage(int message, int32_t moduleKey, bool cleared);

protected:
    friend class TModuleRefreshThread;
    friend class TModelLock;

    void AddModule(TModuleInfo* module);
    // Parses on the calling (main) thread. A locked module keeps its model: the result waits as
    // the pending model instead.
    void SyncParse(TModuleInfo& module);
    void StartDelayTimer(TModuleInfo& module);
    void StopDelayTimer(TModuleInfo& module);
    void DelayTimerFired(TModuleInfo& module);
    void Schedule();
    // Hook for subclasses: the model of a module was replaced (main thread).
    virtual void ModelInstalled(TModuleInfo& module) {}
    // Installs a model as current; the old one is returned to be freed outside the lock.
    std::unique_ptr<TModuleItem> InstallModel(TModuleInfo& module,
                                              std::unique_ptr<TModuleItem> model,
                                              TMessageList messages, TMessageList metrics);
    void NotifyListChanged(bool cleared, int32_t key);
    void NotifyModuleChanged(TModuleInfo& module);
    // Parses a text with a fresh parser: the model and both message lists.
    struct TParseResult {
        std::unique_ptr<TModuleItem> Model;
        TMessageList Messages, Metrics;
    };
    static TParseResult RunParser(TModuleExplorer* parser, const std::string& text,
                                  const std::function<bool()>& cancelled, bool encodingError);

    ICachePlatform& platform_;
    ICacheEventQueue& queue_;
    TRefPtr<TRefCntCriticalSection> section_;
    TRefPtr<TRefCntEvent> event_;
    std::shared_ptr<TCacheMessageWindow> window_;
    int lockDepth_ = 0;
    bool parsedResults_ = false;
    TModuleInfoList modules_;
    std::vector<TModuleObserver*> observers_;
    bool scheduling_ = false; // under the critical section
    std::unique_ptr<TModuleRefreshThread> thread_;
    TCacheTimerId idleHandler_ = 0;
    TParserFactory parserFactory_;
    bool started_ = false;
    bool shutDown_ = false;
    bool threadEnded_ = false;

private:
    void RebuildDelegateIndex(TModuleInfo& module);
    void DropDelegates(int32_t key);
    struct TDelegateEntry {
        int32_t Key;
        TSourceLanguageKind Language;
        std::shared_ptr<const TDelegateItem> Item;
    };
    // Under the critical section: entries by upper-cased name (the parser asks for every
    // property type, so a lookup must not walk the modules), and the names of each module.
    std::unordered_map<std::string, std::vector<TDelegateEntry>> delegatesByName_;
    std::map<int32_t, std::vector<std::string>> delegateNamesOf_;
};

// Holds a module's lock for one scope.
class TModelLock {
public:
    TModelLock(TModuleCache& cache, TModuleInfo& module,
               uint32_t token = TModuleCache::NewLockToken());
    ~TModelLock();
    TModelLock(const TModelLock&) = delete;
    TModelLock& operator=(const TModelLock&) = delete;
    TModuleItem* Model() const { return module_.Model(); }
    uint32_t Token() const { return token_; }

private:
    TModuleCache& cache_;
    TModuleInfo& module_;
    uint32_t token_;
};

// Enters the cache's critical section for one scope.
class TCacheLockGuard {
public:
    explicit TCacheLockGuard(TModuleCache& cache) : cache_(cache) { cache_.EnterLock(); }
    ~TCacheLockGuard() { cache_.LeaveLock(); }
    TCacheLockGuard(const TCacheLockGuard&) = delete;
    TCacheLockGuard& operator=(const TCacheLockGuard&) = delete;

private:
    TModuleCache& cache_;
};

} // namespace wf
