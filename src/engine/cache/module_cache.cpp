/*
 * Keeps one parsed model per known module and moves each module through its states: an edit marks
 * it changed and starts a delay timer, the timer marks it stale and queues a text snapshot, and a
 * parse (here on the main thread, or by the refresh thread) installs the result as current. Module
 * states, snapshots, pending models, lock counts and the delegate index are changed under one
 * critical section. Observers are not called from the changing code; messages posted to the window
 * reach HandleMessage on the main thread, which tells them. A token lock stops a model from being
 * swapped: a result for a locked module waits as the pending model until ApplyParsedResults
 * installs it after the unlock.
 */
#include "engine/cache/module_cache.h"

#include "common/exceptions.h"
#include "common/text.h"
#include "engine/cache/refresh_thread.h"
#include "engine/parsers/explorer_registry.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "engine/model/source_language.h"
#include "engine/model/type_items.h"

#include <algorithm>

namespace wf {

namespace {

// Shared by every cache in the process; it starts at 1 because a token of zero means the lock has
// no owner.
std::atomic<uint32_t> g_NextLockToken{1};

// Only types with no enclosing type go into the delegate index and into ListTypes.
bool IsTopLevel(const TCodeItem& type) {
    return type.EnclosingType() == nullptr;
}

} // namespace

// --- Observers

TModuleObserver::TModuleObserver(TModuleCache& cache) : cache_(&cache) {
    // AddObserver also points cache_ back at this cache, which the destructor needs in order to
    // unregister.
    cache.AddObserver(this);
}

// cache_ is null after RemoveObserver or Shutdown, so an observer that outlives the cache's
// shutdown does not touch its list.
TModuleObserver::~TModuleObserver() {
    if (cache_) cache_->RemoveObserver(this);
}

void TModuleCache::AddObserver(TModuleObserver* observer) {
    // Adding the same observer twice keeps one entry, so one RemoveObserver is enough to detach
    // it.
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
    observer->cache_ = this;
}

void TModuleCache::RemoveObserver(TModuleObserver* observer) {
    // Clearing cache_ stops the observer's destructor from calling back into a cache it has
    // already left.
    std::erase(observers_, observer);
    observer->cache_ = nullptr;
}

void TModuleCache::NotifyListChanged(bool cleared, int32_t key) {
    // Observers may come and go while they are told.
    std::vector<TModuleObserver*> snapshot = observers_;
    // Each observer in the copy is checked against the live list before the call, so one removed
    // by an earlier callback is skipped; disabled observers and those without a handler are passed
    // over.
    for (TModuleObserver* o : snapshot)
        if (std::find(observers_.begin(), observers_.end(), o) != observers_.end() && o->Enabled &&
            o->OnListChanged)
            o->OnListChanged(cleared, key);
}

// Same copy and membership check as NotifyListChanged, for one module's change.
void TModuleCache::NotifyModuleChanged(TModuleInfo& module) {
    std::vector<TModuleObserver*> snapshot = observers_;
    for (TModuleObserver* o : snapshot)
        if (std::find(observers_.begin(), observers_.end(), o) != observers_.end() && o->Enabled &&
            o->OnModuleChanged)
            o->OnModuleChanged(module);
}

// --- Life

TModuleCache::TModuleCache(ICachePlatform& platform, ICacheEventQueue& queue)
    : platform_(platform), queue_(queue),
      section_(TRefPtr<TRefCntCriticalSection>::Adopt(new TRefCntCriticalSection)),
      event_(TRefPtr<TRefCntEvent>::Adopt(new TRefCntEvent)) {
    // Posted messages come back to HandleMessage through this lambda, which captures this;
    // Shutdown calls Detach on the window before the cache is destroyed.
    window_ = std::make_shared<TCacheMessageWindow>(
        queue, [this](int message, int32_t moduleKey, bool cleared) {
            HandleMessage(message, moduleKey, cleared);
        });
}

// Shutdown returns at once if it already ran; the timers are then stopped under the lock before
// the list is emptied.
TModuleCache::~TModuleCache() {
    Shutdown();
    TCriticalSectionGuard guard(*section_);
    for (TModuleInfo* m : modules_) StopDelayTimer(*m);
    modules_.Clear();
}

void TModuleCache::Start() {
    // A second Start, or a Start after Shutdown, does nothing.
    if (started_ || shutDown_) return;
    started_ = true;
    TCacheDebugSwitches switches = platform_.DebugSwitches();
    // With AppEvents, parsed results are applied at idle time but not while the mouse is captured;
    // without it, HandleMessage applies them when the parsed message arrives.
    if (switches.AppEvents)
        idleHandler_ = queue_.AddIdleHandler([this] {
            if (parsedResults_ && !platform_.MouseCaptured()) ApplyParsedResults();
        });
    if (switches.CreateThread) {
        thread_ = std::make_unique<TModuleRefreshThread>(*this);
        thread_->Start();
    }
    // The first Reset runs after the thread exists, so the modules it schedules can be picked up
    // at once.
    Reset();
}

void TModuleCache::Shutdown(bool libraryUnloading) {
    if (shutDown_) return;
    shutDown_ = true;
    // Observers are detached first, so none is told anything later and their destructors no longer
    // call into this cache.
    for (TModuleObserver* o : observers_) o->cache_ = nullptr;
    observers_.clear();
    if (thread_) {
        // threadEnded_ keeps what Stop reports; thread_ is released either way.
        threadEnded_ = thread_->Stop(kThreadStopWait, libraryUnloading);
        thread_.reset();
    }
    if (idleHandler_) queue_.RemoveIdleHandler(idleHandler_);
    idleHandler_ = 0;
    window_->Detach();
    TCriticalSectionGuard guard(*section_);
    // The timers stop but the modules stay; the destructor empties the list.
    for (TModuleInfo* m : modules_) StopDelayTimer(*m);
}

// --- Critical section

void TModuleCache::EnterLock() {
    // The depth rises after entering and falls before leaving, so it changes only while the
    // section is held.
    section_->Enter();
    ++lockDepth_;
}

void TModuleCache::LeaveLock() {
    --lockDepth_;
    section_->Leave();
}

// --- States

void TModuleCache::SetState(TModuleInfo& module, TModuleState state) {
    // Callers such as DelayTimerFired already hold the section, so this relies on the section
    // letting the same thread enter again.
    TCriticalSectionGuard guard(*section_);
    TModuleState current = module.State();
    // A removed module never changes state again, and setting the state it already has posts
    // nothing.
    if (current == state || current == misRemoved) return;
    // Stored with release order because State is also read outside the lock.
    module.state_.store(state, std::memory_order_release);
    // Only a changed module waits for its delay. The refresh thread sets only parsing and
    // parsed, which a module with a running delay timer never reaches.
    if (state != misChanged && module.delayTimer_) StopDelayTimer(module);
    // Observers hear of the change later, when HandleMessage handles the message on the main
    // thread; a module not in the list announces nothing.
    if (module.inList_) window_->Post(kMsgModuleChanged, module.Key());
}

void TModuleCache::StartDelayTimer(TModuleInfo& module) {
    StopDelayTimer(module);
    // Example: a ModifiedSyncDelay of 0 gives 10 ms, one of 60000 gives 10000 ms.
    int delay = std::clamp(platform_.Options().ModifiedSyncDelay, 10, 10000);
    // The callback keeps a raw pointer to the module, which is why RemoveModule, Clear and
    // Shutdown stop the timer.
    TModuleInfo* m = &module;
    module.delayTimer_ =
        queue_.StartTimer(std::chrono::milliseconds(delay), [this, m] { DelayTimerFired(*m); });
}

void TModuleCache::StopDelayTimer(TModuleInfo& module) {
    // Zero means no timer; resetting it keeps a later StartDelayTimer or SetState from stopping
    // the same timer twice.
    if (!module.delayTimer_) return;
    queue_.StopTimer(module.delayTimer_);
    module.delayTimer_ = 0;
}

void TModuleCache::DelayTimerFired(TModuleInfo& module) {
    {
        TCriticalSectionGuard guard(*section_);
        // The fired timer's id is dropped first; a module that has left the changed state
        // meanwhile is left alone.
        module.delayTimer_ = 0;
        if (module.State() != misChanged) return;
        SetState(module, misStale);
    }
    // Queue reads the text outside the lock, so it runs only after the guard's scope has ended.
    Queue(module);
}

void TModuleCache::Queue(TModuleInfo& module) {
    // The text is read before the lock is taken so the refresh thread is not kept waiting; a
    // module removed meanwhile discards it.
    TSourceText source = TakeSourceText(module);
    TCriticalSectionGuard guard(*section_);
    if (module.State() == misRemoved) return;
    module.snapshot_ = std::move(source.Text);
    module.fileAge_ = source.Age;
    module.encodingError_ = source.EncodingError;
    // Snapshot, age and encoding flag are set under the same lock as the move to queued.
    SetState(module, misQueued);
}

void TModuleCache::Invalidate(TModuleInfo& module) {
    TCriticalSectionGuard guard(*section_);
    if (module.State() == misRemoved) return;
    // If the module is already changed, SetState returns early but the timer still restarts, so
    // each edit pushes the re-parse back by the full delay. Example: edits at 0 and 300 ms with a
    // 500 ms delay re-parse at about 800 ms.
    SetState(module, misChanged);
    StartDelayTimer(module);
}

void TModuleCache::InvalidateAndPrioritise(TModuleInfo& module) {
    Invalidate(module);
    TCriticalSectionGuard guard(*section_);
    int index = modules_.IndexOf(&module);
    if (index < 0) return;
    // Schedule walks the list front to back, so the module at index 0 is queued first within the
    // budget.
    modules_.Move(index, 0);
    window_->Post(kMsgListChanged, module.Key());
}

void TModuleCache::InvalidateAll() {
    // The walk takes no lock; each Invalidate takes it for its own module.
    for (TModuleInfo* m : modules_) Invalidate(*m);
}

void TModuleCache::AddModule(TModuleInfo* module) {
    TCriticalSectionGuard guard(*section_);
    modules_.Add(module);
    // The message tells observers on the main thread and, not being a clear, also sets the event
    // in HandleMessage.
    window_->Post(kMsgListChanged, module->Key());
}

void TModuleCache::RemoveModule(TModuleInfo& module) {
    TCriticalSectionGuard guard(*section_);
    int index = modules_.IndexOf(&module);
    if (index < 0) return;
    StopDelayTimer(module);
    // Its delegate entries go, so FindDelegate stops returning types of a removed module.
    DropDelegates(module.Key());
    modules_.Delete(index);
}

void TModuleCache::Clear() {
    {
        TCriticalSectionGuard guard(*section_);
        for (TModuleInfo* m : modules_) StopDelayTimer(*m);
        // The delegate index is emptied with the list, since all of its keys belong to the modules
        // being cleared.
        delegatesByName_.clear();
        delegateNamesOf_.clear();
        modules_.Clear();
    }
    // Posted with cleared set and key 0; HandleMessage tells observers but does not set the event.
    window_->Post(kMsgListChanged, 0, true);
}

void TModuleCache::Reset() {
    // Not under the lock as a whole: adding and scheduling read files, and the refresh thread
    // would wait on every read. Each step takes the lock for what it changes.
    Clear();
    ProjectOpened();
    // Schedules only when ProjectOpened added modules.
    if (modules_.Count() > 0) Schedule();
}

// --- Lock tokens

uint32_t TModuleCache::NewLockToken() {
    // Relaxed order is enough: only distinct values matter, not ordering with other memory.
    uint32_t token = g_NextLockToken.fetch_add(1, std::memory_order_relaxed);
    // After wraparound the counter can hand out 0, which means no owner, so the next value is
    // taken. Example: a counter at 0 returns 0, then 1 is returned.
    return token ? token : g_NextLockToken.fetch_add(1, std::memory_order_relaxed);
}

void TModuleCache::LockModel(TModuleInfo& module, uint32_t token) {
    // Zero marks an unowned lock and cannot be used to take one.
    if (token == 0) Abort();
    TCriticalSectionGuard guard(*section_);
    // The same token may lock again: locking twice with token 5 gives a count of 2 and needs two
    // unlocks, while token 6 aborts as long as token 5 holds the lock.
    if (module.lockCount_ > 0 && module.lockOwner_ != token) Abort();
    // The lock holds a reference: a module removed while locked keeps its model alive.
    if (module.lockCount_++ == 0) module.AddRef();
    module.lockOwner_ = token;
}

void TModuleCache::UnlockModel(TModuleInfo& module, uint32_t token) {
    bool released = false;
    {
        TCriticalSectionGuard guard(*section_);
        if (module.lockCount_ == 0 || module.lockOwner_ != token) Abort();
        if (--module.lockCount_ == 0) {
            module.lockOwner_ = 0;
            released = true;
            // A result that waited for the unlock is applied at the next idle time.
            if (module.State() == misParsed) parsedResults_ = true;
        }
    }
    // Release runs after the guard is left, matching the AddRef taken by the first LockModel.
    if (released) module.Release();
}

// Drops the whole count whatever token holds it; the holder's later UnlockModel aborts, which
// TModelLock's destructor swallows.
void TModuleCache::ForceUnlock(TModuleInfo& module) {
    bool held;
    {
        TCriticalSectionGuard guard(*section_);
        held = module.lockCount_ > 0;
        module.lockCount_ = 0;
        module.lockOwner_ = 0;
        if (held && module.State() == misParsed) parsedResults_ = true;
    }
    // One Release for the whole count, matching the single AddRef of the first lock.
    if (held) module.Release();
}

TModelLock::TModelLock(TModuleCache& cache, TModuleInfo& module, uint32_t token)
    : cache_(cache), module_(module), token_(token) {
    // If LockModel aborts, the constructor throws, no destructor runs and nothing is unlocked.
    cache_.LockModel(module_, token_);
}

TModelLock::~TModelLock() {
    try {
        cache_.UnlockModel(module_, token_);
    } catch (const EAbort&) {
        // Force-unlocked meanwhile: nothing left to release.
    }
}

// --- Parsing

std::unique_ptr<TModuleExplorer> TModuleCache::CreateModuleParser(const TModuleInfo& module) {
    // A factory set through SetParserFactory replaces the registry lookup.
    if (parserFactory_) return parserFactory_(module);
    return ExplorerRegistry().CreateExplorer(module.Language());
}

TModuleCache::TParseResult TModuleCache::RunParser(TModuleExplorer* parser, const std::string& text,
                                                   const std::function<bool()>& cancelled,
                                                   bool encodingError) {
    TParseResult r;
    if (parser) {
        // Only the Delphi explorer gets the cancel hook; it captures cancelled by reference, which
        // stays alive because Explore runs within this call.
        if (auto* pascal = dynamic_cast<TDelphiModuleExplorer*>(parser))
            pascal->OnCancel = [&cancelled](int, bool& stop) {
                if (cancelled && cancelled()) stop = true;
            };
        try {
            parser->Explore(nullptr, false, text);
            r.Model = parser->TakeModule();
            r.Messages = parser->Messages().MessageList();
            r.Metrics = parser->MetricsHandler().Messages().MessageList();
        } catch (const std::exception& e) {
            // Parsers catch their own errors; anything else still leaves a model behind.
            r.Model.reset();
            // The exception's text becomes an error in the message list.
            r.Messages.push_back(TMessageDetails{e.what(), 0, 0, msError, {}});
        }
    }
    // With no parser or a failed parse the result still has an empty model, so callers always have
    // one to install.
    if (!r.Model) r.Model = std::make_unique<TModuleItem>();
    // The encoding error comes after the parser's own messages.
    if (encodingError)
        r.Messages.push_back(TMessageDetails{kUnsupportedEncodingMessage, 0, 0, msError, {}});
    return r;
}

std::unique_ptr<TModuleItem> TModuleCache::InstallModel(TModuleInfo& module,
                                                        std::unique_ptr<TModuleItem> model,
                                                        TMessageList messages,
                                                        TMessageList metrics) {
    TCriticalSectionGuard guard(*section_);
    // Swapping puts the new model in and hands back the previous one for the caller to free after
    // the lock is left.
    std::swap(module.model_, model);
    module.messages_ = std::move(messages);
    module.metricsMessages_ = std::move(metrics);
    // The index is rebuilt under the same lock as the swap, so FindDelegate never pairs the new
    // model with the old index.
    RebuildDelegateIndex(module);
    return model;
}

void TModuleCache::SyncParse(TModuleInfo& module) {
    if (module.State() == misRemoved) return;
    std::unique_ptr<TModuleItem> applied;
    {
        // A result of the current text is already waiting: apply it instead of parsing again.
        TCriticalSectionGuard guard(*section_);
        // Locked, it waits for the unlock; parsing again would only make another one to wait.
        if (module.State() == misParsed && module.IsLocked()) return;
        // The waiting result is installed the way ApplyParsedResults would, without parsing again.
        if (module.State() == misParsed && !module.IsLocked() && module.pendingModel_) {
            applied = InstallModel(module, std::move(module.pendingModel_),
                                   std::move(module.pendingMessages_),
                                   std::move(module.pendingMetricsMessages_));
            // The moved-from lists are cleared so they are empty rather than in an unspecified
            // state.
            module.pendingMessages_.clear();
            module.pendingMetricsMessages_.clear();
            SetState(module, misCurrent);
        }
    }
    if (applied) {
        // The replaced model is freed and the subclass hook runs, both outside the lock.
        applied.reset();
        ModelInstalled(module);
        return;
    }
    TSourceText source = TakeSourceText(module);
    std::unique_ptr<TModuleExplorer> parser;
    // A parser that cannot be created leaves parser null, and RunParser then yields an empty
    // model.
    try {
        parser = CreateModuleParser(module);
    } catch (...) {
    }
    // No cancel callback: a parse on the main thread always runs to the end.
    TParseResult result = RunParser(parser.get(), source.Text, {}, source.EncodingError);
    parser.reset();
    // Replaced models are freed after the lock is left.
    std::unique_ptr<TModuleItem> oldModel, oldPending;
    {
        TCriticalSectionGuard guard(*section_);
        module.fileAge_ = source.Age;
        module.encodingError_ = source.EncodingError;
        // The snapshot is emptied because this parse read the text itself.
        module.snapshot_.clear();
        // A module can be locked here, because ModelByKey and ModelByName parse without checking
        // the lock.
        if (module.IsLocked()) {
            // The lock holder keeps walking its model; the fresh one waits for the unlock.
            oldPending = std::move(module.pendingModel_);
            module.pendingModel_ = std::move(result.Model);
            module.pendingMessages_ = std::move(result.Messages);
            module.pendingMetricsMessages_ = std::move(result.Metrics);
            SetState(module, misParsed);
            parsedResults_ = true;
            return;
        }
        // A pending model from an earlier parse is superseded by this fresh result.
        oldPending = std::move(module.pendingModel_);
        module.pendingMessages_.clear();
        module.pendingMetricsMessages_.clear();
        oldModel = InstallModel(module, std::move(result.Model), std::move(result.Messages),
                                std::move(result.Metrics));
        SetState(module, misCurrent);
    }
    ModelInstalled(module);
}

bool TModuleCache::EnsureParsed(TModuleInfo& module) {
    // Relies on every state before current ordering below misCurrent. Example: an unlocked queued
    // module is parsed here; a locked one answers false without parsing.
    if (!module.IsLocked() && module.State() < misCurrent) SyncParse(module);
    return module.State() == misCurrent;
}

TModuleItem* TModuleCache::ModelByKey(int32_t key) {
    TModuleInfo* module = modules_.FindByKey(key);
    if (!module) return nullptr;
    // Unlike EnsureParsed, this parses even a locked module; the result then waits as pending and
    // the old model is returned.
    if (module->State() < misCurrent) SyncParse(*module);
    return module->Model();
}

TModuleItem* TModuleCache::ModelByName(const std::string& name) {
    TModuleInfo* module = GetModule(name);
    if (!module) return nullptr;
    if (module->State() < misCurrent) SyncParse(*module);
    return module->Model();
}

// --- Messages and idle time

void TModuleCache::Schedule() {
    {
        TCriticalSectionGuard guard(*section_);
        // scheduling_ stays true for the whole pass and changes only under the section.
        scheduling_ = true;
    }
    if (platform_.DebugSwitches().BkGndParsing) {
        size_t total = 0;
        // Only the main thread changes the list, so walking it here needs no lock; the files
        // are read outside the lock so the refresh thread can go on meanwhile.
        for (int i = 0; i < modules_.Count() && total < kScheduleBudget; ++i) {
            TModuleInfo* m = modules_.Item(i);
            if (m->State() != misStale) continue;
            // The budget is checked before each module, so one pass can go over it by one module.
            // Example: stale modules of 200000 and 100000 characters are both queued, the total
            // reaches 300000 and the walk stops.
            Queue(*m);
            TCriticalSectionGuard guard(*section_);
            // Read under the lock because the snapshot is shared state.
            total += m->snapshot_.size();
        }
    }
    TCriticalSectionGuard guard(*section_);
    scheduling_ = false;
}

void TModuleCache::HandleMessage(int message, int32_t moduleKey, bool cleared) {
    switch (message) {
    case kMsgSchedule: Schedule(); break;
    case kMsgModuleChanged:
        // A message for a module removed since it was posted finds no module and is dropped.
        if (TModuleInfo* m = modules_.FindByKey(moduleKey)) {
            NotifyModuleChanged(*m);
            TModuleState state = m->State();
            // A stale or queued module wakes the refresh thread through the event.
            if (state == misStale || state == misQueued) event_->Set();
        }
        break;
    case kMsgListChanged:
        NotifyListChanged(cleared, moduleKey);
        // A cleared list leaves nothing to parse, so only other list changes set the event.
        if (!cleared) event_->Set();
        break;
    case kMsgParsed:
        parsedResults_ = true;
        // Without the idle hook, results are applied as soon as the message arrives.
        if (!platform_.DebugSwitches().AppEvents) ApplyParsedResults();
        break;
    default: break;
    }
}

void TModuleCache::ApplyParsedResults() {
    // Cleared first; a locked module sets it again, so the next idle pass retries.
    parsedResults_ = false;
    std::vector<TModuleInfo*> applied;
    std::vector<std::unique_ptr<TModuleItem>> oldModels;
    {
        TCriticalSectionGuard guard(*section_);
        for (TModuleInfo* m : modules_) {
            if (m->State() != misParsed) continue;
            if (m->IsLocked()) {
                parsedResults_ = true; // try again at the next idle time
                continue;
            }
            oldModels.push_back(InstallModel(*m, std::move(m->pendingModel_),
                                             std::move(m->pendingMessages_),
                                             std::move(m->pendingMetricsMessages_)));
            m->pendingMessages_.clear();
            m->pendingMetricsMessages_.clear();
            SetState(*m, misCurrent);
            applied.push_back(m);
        }
    }
    // Replaced models are freed outside the lock, before the hooks run.
    oldModels.clear();
    // The hooks run outside the lock, in list order.
    for (TModuleInfo* m : applied) ModelInstalled(*m);
}

void TModuleCache::CheckFileAges() {}

bool TModuleCache::CanCacheFile(const std::string& fileName) {
    // A file can be cached only when the registry maps it to a language.
    return ExplorerRegistry().LanguageOfFile(fileName) != lanUndefined;
}

// --- Delegate index

void TModuleCache::DropDelegates(int32_t key) {
    // delegateNamesOf_ keeps the upper-cased names a module added, so its entries are found
    // without walking the whole map.
    auto names = delegateNamesOf_.find(key);
    if (names == delegateNamesOf_.end()) return;
    for (const std::string& name : names->second) {
        auto it = delegatesByName_.find(name);
        if (it == delegatesByName_.end()) continue;
        // Only this module's entries go; another module declaring the same name keeps its entry.
        std::erase_if(it->second, [key](const TDelegateEntry& e) { return e.Key == key; });
        // An empty bucket is erased, so a later lookup misses.
        if (it->second.empty()) delegatesByName_.erase(it);
    }
    delegateNamesOf_.erase(names);
}

void TModuleCache::RebuildDelegateIndex(TModuleInfo& module) {
    DropDelegates(module.Key());
    std::vector<std::string> names;
    // Each top-level delegate type is copied into a shared item, so the index does not point into
    // a model that a later swap frees.
    for (TTypeItem* type : module.Model()->Types()) {
        if (!InKinds(kDelegateKinds, type->Kind()) || !IsTopLevel(*type)) continue;
        auto* source = dynamic_cast<TDelegateItem*>(type);
        if (!source) continue;
        auto copy = std::make_shared<TDelegateItem>(source->Kind());
        copy->Assign(*source);
        // The upper-cased key makes the lookup case-blind; the language's SameNames decides the
        // final match.
        std::string name = UpperCase(source->Name());
        delegatesByName_[name].push_back(TDelegateEntry{module.Key(), module.Language(), copy});
        names.push_back(std::move(name));
    }
    // A module without delegates gets no entry, which DropDelegates treats as nothing to drop.
    if (!names.empty()) delegateNamesOf_[module.Key()] = std::move(names);
}

std::unique_ptr<TDelegateItem> TModuleCache::FindDelegate(std::string_view name,
                                                          TSourceLanguageKind language) {
    TCriticalSectionGuard guard(*section_);
    // The first entry of the right language whose name matches by that language's rules wins, in
    // the order the entries were added.
    auto it = delegatesByName_.find(UpperCase(name));
    if (it == delegatesByName_.end()) return nullptr;
    const TSourceLanguage& lang = LanguageOf(language);
    for (const TDelegateEntry& e : it->second)
        if (e.Language == language && lang.SameNames(e.Item->Name(), name)) {
            // A fresh copy is returned, owned by the caller and unaffected by later rebuilds.
            auto copy = std::make_unique<TDelegateItem>(e.Item->Kind());
            copy->Assign(*e.Item);
            return copy;
        }
    return nullptr;
}

std::vector<std::string> TModuleCache::DelegateNames(TSourceLanguageKind language) {
    TCriticalSectionGuard guard(*section_);
    std::vector<std::string> names;
    // Walks modules in list order, so the names come grouped by module in that order.
    for (TModuleInfo* m : modules_) {
        auto own = delegateNamesOf_.find(m->Key());
        if (own == delegateNamesOf_.end()) continue;
        for (const std::string& upper : own->second)
            for (const TDelegateEntry& e : delegatesByName_[upper])
                if (e.Key == m->Key() && e.Language == language) names.push_back(e.Item->Name());
    }
    return names;
}

// --- Type lookups over the cached models

std::string TModuleCache::FindModuleOfType(TSourceLanguageKind language,
                                           const std::string& typeName, TCodeItemKinds kinds,
                                           bool fileNameOnly) {
    // The first module of the language in list order that declares the type wins.
    for (TModuleInfo* m : modules_) {
        if (m->Language() != language) continue;
        if (m->Model()->FindType(typeName, kinds)) {
            std::string name = m->ModuleName();
            if (!fileNameOnly) return name;
            // Example: "src/a/Unit1.pas" with fileNameOnly gives "Unit1.pas"; either kind of slash
            // splits.
            size_t slash = name.find_last_of("/\\");
            return slash == std::string::npos ? name : name.substr(slash + 1);
        }
    }
    return {};
}

namespace {

// Example: "IFoo, IBar" holds "IBar"; each part is compared by the language's rules.
bool ListHolds(const TSourceLanguage& lang, const std::string& commaText, const std::string& name) {
    for (const std::string& n : SplitCommaText(commaText))
        if (lang.SameNames(n, name)) return true;
    return false;
}

} // namespace

bool TypeMatchesLocation(const TSourceLanguage& lang, const TCachedTypeItem& type,
                         const std::string& name, TTypeLocationMode mode, TCodeItemKinds kinds) {
    switch (mode) {
    case tlmName: return lang.SameNames(type.Name, name);
    // Only the direct ancestor is compared, and for interfaces also each name in the list.
    case tlmDescendant:
        return InKinds(kinds, type.Kind) &&
               (lang.SameNames(type.Ancestor, name) ||
                (type.Kind == ckInterface && ListHolds(lang, type.Interfaces, name)));
    // Classes, records and objects within the asked kinds whose interface list names the type.
    case tlmImplementor:
        return InKinds(kinds, type.Kind) &&
               InKinds(Kinds(ckClass, ckRecord, ckObject), type.Kind) &&
               ListHolds(lang, type.Interfaces, name);
    }
    return false;
}

TCachedTypeItem CachedTypeOf(const TTypeItem& type) {
    TCachedTypeItem item;
    item.Name = type.Name();
    item.Kind = type.Kind();
    if (auto* cls = dynamic_cast<const TClassItem*>(&type)) {
        item.Ancestor = cls->Ancestor();
        item.Interfaces =
            cls->Kind() == ckInterface ? cls->AdditionalAncestors() : cls->Interfaces();
    }
    return item;
}

void TModuleCache::TypeLocations(const std::string& name, TTypeLocationMode mode,
                                 TSourceLanguageKind language, TCodeItemKinds kinds,
                                 TTypeLocationList& list) {
    const TSourceLanguage& lang = LanguageOf(language);
    for (TModuleInfo* m : modules_) {
        if (m->Language() != language) continue;
        // Unlike ListTypes, nested types are searched here too.
        for (TTypeItem* type : m->Model()->Types()) {
            TCachedTypeItem cached = CachedTypeOf(*type);
            if (!TypeMatchesLocation(lang, cached, name, mode, kinds)) continue;
            TTypeLocationItem hit;
            // The cached fields fill the base part of the hit; the module name is added after.
            static_cast<TCachedTypeItem&>(hit) = std::move(cached);
            hit.ModuleName = m->ModuleName();
            list.push_back(std::move(hit));
        }
    }
}

std::vector<std::string> TModuleCache::ListTypes(TSourceLanguageKind language,
                                                 TCodeItemKinds kinds) {
    std::vector<std::string> names;
    for (TModuleInfo* m : modules_) {
        if (m->Language() != language) continue;
        for (TTypeItem* type : m->Model()->Types())
            if (InKinds(kinds, type->Kind()) && IsTopLevel(*type)) names.push_back(type->Name());
    }
    return names;
}

// Example: " A, ,B " gives "A" and "B": parts are trimmed and empty ones dropped.
std::vector<std::string> SplitCommaText(const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& part : Split(text, ',')) {
        std::string t = Trim(part);
        if (!t.empty()) out.push_back(std::move(t));
    }
    return out;
}

} // namespace wf
