#include "engine/cache/refresh_thread.h"

#include "engine/cache/message_window.h"
#include "engine/cache/module_cache.h"

namespace wf {

TModuleRefreshThread::TModuleRefreshThread(TModuleCache& cache)
    : shared_(std::make_shared<TShared>()) {
    shared_->Cache = &cache;
    shared_->Section = cache.section_;
    shared_->Event = cache.event_;
    shared_->Window = cache.window_;
}

TModuleRefreshThread::~TModuleRefreshThread() {
    if (thread_.joinable()) Stop(kThreadStopWait, false);
}

void TModuleRefreshThread::Start() {
    thread_ = std::thread(&TModuleRefreshThread::Run, shared_);
}

bool TModuleRefreshThread::Stop(std::chrono::milliseconds wait, bool skipWait) {
    {
        TCriticalSectionGuard guard(*shared_->Section);
        shared_->Terminated.store(true, std::memory_order_release);
    }
    shared_->Event->Set();
    bool ended = false;
    if (!skipWait) {
        std::unique_lock lock(shared_->DoneMutex);
        ended = shared_->DoneSignal.wait_for(lock, wait, [this] { return shared_->Done; });
    }
    if (thread_.joinable()) {
        if (ended)
            thread_.join();
        else
            thread_.detach();
    }
    return ended;
}

void TModuleRefreshThread::Run(std::shared_ptr<TShared> shared) {
    while (Step(*shared)) {
    }
    std::lock_guard lock(shared->DoneMutex);
    shared->Done = true;
    shared->DoneSignal.notify_all();
}

bool TModuleRefreshThread::Step(TShared& s) {
    if (s.Terminated.load(std::memory_order_acquire)) return false;
    TModuleInfo* taken = nullptr;
    std::string text;
    bool encodingError = false;
    bool lockedStale = false;
    std::unique_ptr<TModuleExplorer> parser;
    {
        TCriticalSectionGuard guard(*s.Section);
        if (s.Terminated.load(std::memory_order_acquire)) return false;
        TModuleCache& cache = *s.Cache;
        bool work = false, moreQueued = false;
        for (TModuleInfo* m : cache.modules_) {
            TModuleState state = m->State();
            if (state == misStale) {
                (m->IsLocked() ? lockedStale : work) = true;
            } else if (state == misQueued) {
                if (taken) {
                    moreQueued = true;
                    break;
                }
                taken = m;
                m->AddRef();
                // The thread parses its own copy: a text the main thread has just written
                // parses measurably slower from this thread than one it wrote itself. The cache
                // keeps no copy of the source.
                text.assign(m->snapshot_);
                std::string().swap(m->snapshot_);
                encodingError = m->encodingError_;
                cache.SetState(*m, misParsing);
            }
        }
        // Asking for the next batch while the last queued module is parsed keeps the main
        // thread's reading from holding up the parsing.
        if (!moreQueued && work && !cache.scheduling_) s.Window->Post(kMsgSchedule);
        if (taken) {
            try {
                parser = cache.CreateModuleParser(*taken);
            } catch (...) {
                parser.reset(); // no parser for the language: an empty model
            }
        }
    }
    if (!taken) {
        s.Event->Wait(lockedStale ? kLockedStaleWait : kIdleWait);
        return true;
    }

    // A parse ends early when the cache shuts down or the module changed meanwhile: its result
    // would be dropped anyway.
    auto cancelled = [&s, taken] {
        return s.Terminated.load(std::memory_order_acquire) || taken->State() != misParsing;
    };
    TModuleCache::TParseResult result =
        TModuleCache::RunParser(parser.get(), text, cancelled, encodingError);

    {
        TCriticalSectionGuard guard(*s.Section);
        // A module that left the parsing state meanwhile keeps its pending fields: they may be
        // the result of a synchronous parse, messages and all. Only this result is dropped.
        if (!s.Terminated.load(std::memory_order_acquire)) {
            if (taken->State() == misParsing) {
                taken->pendingModel_ = std::move(result.Model);
                taken->pendingMessages_ = std::move(result.Messages);
                taken->pendingMetricsMessages_ = std::move(result.Metrics);
                s.Cache->SetState(*taken, misParsed);
                s.Window->Post(kMsgParsed, taken->Key());
            }
        }
        taken->Release();
    }
    // The parser and a dropped result are freed outside the lock.
    return true;
}

} // namespace wf
