/*
 * Test doubles for the module cache. TTestQueue stands in for the main-thread event queue with a
 * virtual millisecond clock, and TTestPlatform answers editor, option, environment and registry
 * questions from plain public members while using the real disk for files. TParseGate and
 * TGatedExplorer let a test stop a parser thread at a known point and release it later. Tests
 * drive the queue from the main thread with Pump, Idle, Advance and RunUntil, while the refresh
 * thread may Post from its own thread. One mutex guards all of the queue's state.
 */
#pragma once
// A main-thread queue with a virtual clock for the cache tests, a platform whose editor buffers,
// options and registry live in memory, and parsers that can be held in the middle of a run.
#include "engine/cache/cache_platform.h"
#include "engine/cache/qor_module_cache.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "host/cache_files_host.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wf::test {

// Posted messages run on Pump; timers fire when the virtual clock passes them (Advance); idle
// handlers run on Idle.
class TTestQueue : public ICacheEventQueue {
public:
    // Any thread may post. The notify wakes a RunUntil that is waiting on the condition variable.
    void Post(std::function<void()> message) override {
        {
            std::lock_guard lock(mutex_);
            posted_.push_back(std::move(message));
        }
        wake_.notify_all();
    }
    TCacheTimerId StartTimer(std::chrono::milliseconds delay,
                             std::function<void()> onTimer) override {
        std::lock_guard lock(mutex_);
        TCacheTimerId id = nextId_++;
        // Due holds absolute virtual time, so a delay of 500 started at virtual time 300 is due at
        // 800.
        timers_[id] = {now_ + delay.count(), std::move(onTimer)};
        return id;
    }
    void StopTimer(TCacheTimerId id) override {
        std::lock_guard lock(mutex_);
        // Erasing an id that is not there does nothing, so stopping a timer twice or after it
        // fired is harmless.
        timers_.erase(id);
    }
    TCacheTimerId AddIdleHandler(std::function<void()> onIdle) override {
        std::lock_guard lock(mutex_);
        // Timers and idle handlers draw from one counter, so no timer id equals an idle id.
        TCacheTimerId id = nextId_++;
        idle_[id] = std::move(onIdle);
        return id;
    }
    void RemoveIdleHandler(TCacheTimerId id) override {
        std::lock_guard lock(mutex_);
        idle_.erase(id);
    }

    // Runs posted messages until none is left; answers how many ran.
    int Pump() {
        int ran = 0;
        for (;;) {
            // Each message is taken out under the lock but run outside it. A message that posts or
            // starts a timer would otherwise try to lock the non-recursive mutex a second time.
            std::function<void()> m;
            {
                std::lock_guard lock(mutex_);
                // Messages posted while pumping are run in the same call, because the loop only
                // stops when the deque is empty.
                if (posted_.empty()) return ran;
                m = std::move(posted_.front());
                posted_.pop_front();
            }
            m();
            ++ran;
        }
    }
    void Idle() {
        // The handlers are copied so that a handler may add or remove idle handlers while this
        // pass runs. A handler removed during the pass still runs once in it.
        std::map<TCacheTimerId, std::function<void()>> handlers;
        {
            std::lock_guard lock(mutex_);
            handlers = idle_;
        }
        for (auto& [id, h] : handlers) h();
    }
    // Moves the clock on, firing due timers in order with the messages they post.
    void Advance(int64_t ms) {
        int64_t end;
        {
            std::lock_guard lock(mutex_);
            end = now_ + ms;
        }
        for (;;) {
            // Pumping before each timer lets messages posted by the previous timer run before the
            // next one fires.
            Pump();
            std::function<void()> fire;
            {
                std::lock_guard lock(mutex_);
                auto due = timers_.end();
                // The search picks the earliest timer due by the end time. With equal times, the
                // strict comparison keeps the first one found, and the map is walked in ascending
                // id order.
                for (auto it = timers_.begin(); it != timers_.end(); ++it)
                    if (it->second.Due <= end &&
                        (due == timers_.end() || it->second.Due < due->second.Due))
                        due = it;
                if (due == timers_.end()) {
                    // With no timer left to fire, the clock ends exactly at the requested time.
                    now_ = end;
                    break;
                }
                // The clock never moves back.
                now_ = std::max(now_, due->second.Due);
                fire = std::move(due->second.OnTimer);
                timers_.erase(due);
            }
            // The timer is erased before it fires, so every timer is one-shot and a repeating one
            // has to be started again.
            fire();
        }
        Pump();
    }
    int TimerCount() {
        std::lock_guard lock(mutex_);
        return static_cast<int>(timers_.size());
    }
    // The virtual time at which the next timer is due; -1 for none.
    int64_t NextDue() {
        std::lock_guard lock(mutex_);
        int64_t next = -1;
        for (auto& [id, t] : timers_)
            if (next < 0 || t.Due < next) next = t.Due - now_;
        return next;
    }
    // Pumps and idles (in real time) until `done` or the timeout.
    bool RunUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
        // The limit is in real time, not on the virtual clock. No timer fires inside RunUntil.
        auto limit = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            Pump();
            Idle();
            if (done()) return true;
            if (std::chrono::steady_clock::now() >= limit) return false;
            std::unique_lock lock(mutex_);
            // The wait lasts at most 5 ms and ends early when a message arrives. The predicate
            // also covers a post that came in before the wait began.
            wake_.wait_for(lock, std::chrono::milliseconds(5), [this] { return !posted_.empty(); });
        }
    }

private:
    // Due is in absolute virtual milliseconds.
    struct TTimer {
        int64_t Due;
        std::function<void()> OnTimer;
    };
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> posted_;
    std::map<TCacheTimerId, TTimer> timers_;
    std::map<TCacheTimerId, std::function<void()>> idle_;
    // Ids start at 1.
    TCacheTimerId nextId_ = 1;
    int64_t now_ = 0;
};

// An in-memory platform for the cache. Every setting is a public member that tests assign
// directly.
class TTestPlatform : public ICachePlatform {
public:
    // The real disk: the tests write their files into temporary folders.
    THostCacheFiles files;
    TCacheOptions options;
    TCacheDebugSwitches switches;
    struct TBuffer {
        std::string Text;
        int64_t Age = -2;
        std::string SourceFile; // for SourceEditorFileName
    };
    std::map<std::string, TBuffer> editors;
    std::vector<std::string> projectFiles;
    std::map<std::string, std::string> environment;
    std::map<std::string, std::string> variables;
    std::map<std::string, std::map<std::string, std::string>> registry;
    std::string ideKey = "IDE";
    std::string baseDir;
    std::string knownModulesFile;
    std::vector<std::string> messages;
    // Runs on every read of an editor buffer's text.
    std::function<void(const std::string& file)> onEditorRead;

    // Replaces a buffer's text; its age changes as an editor's would.
    void Edit(const std::string& file, std::string text) {
        // Editing a file that has no buffer creates one, which makes IsFileOpen true for it from
        // then on.
        TBuffer& b = editors[file];
        b.Text = std::move(text);
        // Ages count down from -2 (-2, -3, -4 and so on), so each edit gives a new age and none
        // equals the -1 that EditorFileAge reports for a file with no buffer.
        b.Age = nextAge_--;
    }

    TCacheOptions Options() const override { return options; }
    TCacheDebugSwitches DebugSwitches() const override { return switches; }
    // A file counts as open exactly when it has a buffer.
    bool IsFileOpen(const std::string& f) override { return editors.count(f) != 0; }
    std::optional<TEditorText> EditorText(const std::string& f) override {
        // The hook runs before the lookup, so it also runs for files that have no buffer.
        if (onEditorRead) onEditorRead(f);
        auto it = editors.find(f);
        if (it == editors.end()) return std::nullopt;
        // The text and age are taken as they are at the time of the read.
        return TEditorText{it->second.Text, it->second.Age};
    }
    int64_t EditorFileAge(const std::string& f) override {
        auto it = editors.find(f);
        return it == editors.end() ? -1 : it->second.Age;
    }
    std::string SourceEditorFileName(const std::string& f) override {
        auto it = editors.find(f);
        return it == editors.end() ? std::string() : it->second.SourceFile;
    }
    std::vector<std::string> OpenEditorFiles() override {
        std::vector<std::string> files;
        for (auto& [f, b] : editors) files.push_back(f);
        return files;
    }
    std::vector<std::string> ProjectGroupFiles() override { return projectFiles; }
    std::optional<std::string> EnvironmentOption(const std::string& n) const override {
        auto it = environment.find(n);
        return it == environment.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::optional<std::string> Variable(const std::string& n) const override {
        auto it = variables.find(n);
        return it == variables.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::string IdeRegistryKey() const override { return ideKey; }
    std::string BaseDirectory() const override { return baseDir; }
    std::optional<std::string> ReadRegistryValue(const std::string& key,
                                                 const std::string& name) override {
        auto k = registry.find(key);
        if (k == registry.end()) return std::nullopt;
        auto v = k->second.find(name);
        return v == k->second.end() ? std::nullopt : std::optional<std::string>(v->second);
    }
    void WriteRegistryValue(const std::string& key, const std::string& name,
                            const std::string& value) override {
        registry[key][name] = value;
    }
    std::vector<std::string> RegistryValueNames(const std::string& key) override {
        std::vector<std::string> names;
        // Using operator[] creates an empty key on lookup, so after this call RegistryKeyExists
        // answers true for that key. The same holds for DeleteRegistryValue.
        for (auto& [n, v] : registry[key]) names.push_back(n);
        return names;
    }
    void DeleteRegistryValue(const std::string& key, const std::string& name) override {
        registry[key].erase(name);
    }
    bool RegistryKeyExists(const std::string& key) override { return registry.count(key) != 0; }
    // The tests seed their exclusion entries under this fixed key.
    std::string ExclusionListKey() const override { return "Exclusions"; }
    ICacheFiles& Files() override { return files; }
    std::string KnownModulesFile() const override { return knownModulesFile; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }

private:
    int64_t nextAge_ = -2;
};

// A gate a parser waits at: the test sees it arrive and lets it go.
class TParseGate {
public:
    // Arrive counts the arrival, wakes anyone in WaitArrived, and then blocks until the gate is
    // open. While the gate is open, later arrivals pass straight through until Close.
    void Arrive() {
        std::unique_lock lock(mutex_);
        ++arrived_;
        signal_.notify_all();
        signal_.wait(lock, [this] { return open_; });
    }
    // Arrivals are counted over the gate's whole life, so count is a running total. The call
    // answers false if the timeout passes first.
    bool WaitArrived(int count = 1, std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        std::unique_lock lock(mutex_);
        return signal_.wait_for(lock, timeout, [&] { return arrived_ >= count; });
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        signal_.notify_all();
    }
    // Close does not notify, since no waiter is waiting for the gate to shut.
    void Close() {
        std::lock_guard lock(mutex_);
        open_ = false;
    }

private:
    std::mutex mutex_;
    std::condition_variable signal_;
    int arrived_ = 0;
    bool open_ = false;
};

// The Pascal parser that stops at the gate before reading; with `ignoreCancel` it waits at the
// gate regardless of the cancel test (a parse stuck in one long step).
class TGatedExplorer : public TDelphiModuleExplorer {
public:
    TGatedExplorer(TParseGate& gate, bool ignoreCancel)
        : gate_(gate), ignoreCancel_(ignoreCancel) {}
    // The parser reaches the gate before anything else. Unless ignoreCancel is set, it then asks
    // OnCancel once and returns without parsing if that sets stop; otherwise the base parser reads
    // the text.
    void Explore(const std::vector<std::string>* lines, bool fragment,
                 std::string_view text) override {
        gate_.Arrive();
        if (!ignoreCancel_ && OnCancel) {
            bool stop = false;
            OnCancel(0, stop);
            if (stop) return;
        }
        TDelphiModuleExplorer::Explore(lines, fragment, text);
    }

private:
    TParseGate& gate_;
    bool ignoreCancel_;
};

inline std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Binary mode keeps the bytes as stored, CR included.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string UnitText(const std::string& unit, const std::string& typeDecls) {
    // The declarations go right after "type", so each one supplies its own indentation and
    // newline.
    return "unit " + unit + ";\n\ninterface\n\ntype\n" + typeDecls + "\nimplementation\n\nend.\n";
}

// Registers the Pascal parser once per test program.
inline void EnsurePascalRegistered() {
    // A static local's initialiser runs once, even when several threads reach it at the same time.
    static bool done = [] {
        RegisterPascalExplorer();
        return true;
    }();
    (void)done;
}

} // namespace wf::test
