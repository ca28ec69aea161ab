// The module cache's states, the refresh thread and the swap at idle time, lock tokens,
// the file-age checks and shutdown.
#include "cache_test_support.h"

#include "common/exceptions.h"
#include "common/text.h"
#include "engine/model/type_items.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace wf::test {
namespace {

// Each test gets its own temporary folder, queue and platform, with no project-open delay and no
// file-sync check. TearDown shuts the cache down before destroying it.
class ModuleCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsurePascalRegistered();
        platform.options.ProjectOpenDelay = 0;
        platform.switches.FileSyncCheck = false;
    }
    void TearDown() override {
        if (cache) cache->Shutdown();
        cache.reset();
        // Runs any message still in the queue before the queue itself is destroyed.
        queue.Pump();
    }
    // Make(false) lets a test install a parser factory before the refresh thread starts. Any
    // earlier cache is destroyed when the pointer is replaced.
    TQorModuleCache& Make(bool start = true) {
        cache = std::make_unique<TQorModuleCache>(platform, queue);
        if (start) cache->Start();
        return *cache;
    }
    bool WaitState(TModuleInfo* m, TModuleState s) {
        // Waits in real time, up to RunUntil's default of 60 seconds, pumping and idling as it
        // goes.
        return queue.RunUntil([&] { return m->State() == s; });
    }
    bool HasType(TModuleInfo* m, const std::string& name) {
        return m->Model()->FindType(name, kTypeKinds) != nullptr;
    }
    // Parsers that stop at `gate` before reading.
    void GateParsers(TParseGate& gate, bool ignoreCancel = false) {
        // The gate is captured by reference, so it must outlive every parse the factory starts.
        cache->SetParserFactory([&gate, ignoreCancel](const TModuleInfo&) {
            return std::make_unique<TGatedExplorer>(gate, ignoreCancel);
        });
    }

    TTempFolder dir;
    TTestQueue queue;
    TTestPlatform platform;
    std::unique_ptr<TQorModuleCache> cache;
};

// The first module gets key 1, and a second lookup returns the same module, whatever the letter
// case. A .txt file has no parser, the exclusion entry "skip.pas" matches Skip.pas by file name,
// and a missing file with no buffer gets no module. A file that exists only in an editor buffer
// does get one.
TEST_F(ModuleCacheTest, GetModuleCachesOnlyFilesItCanParse) {
    std::string unit = dir.Write("A.pas", UnitText("A", "  TA = class end;\n"));
    std::string text = dir.Write("notes.txt", "hello");
    std::string excluded = dir.Write("Skip.pas", UnitText("Skip", ""));
    // The exclusion list is stored as a Count value plus entries named "0", "1" and so on.
    platform.registry["Exclusions"] = {{"Count", "1"}, {"0", "skip.pas"}};
    Make();

    TModuleInfo* a = cache->GetModule(unit);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Key(), 1);
    EXPECT_EQ(cache->GetModule(unit), a) << "found again, not created twice";
    EXPECT_EQ(cache->GetModule(UpperCase(unit)), a) << "names compare without case";
    EXPECT_EQ(cache->GetModule(text), nullptr) << "no language for .txt";
    EXPECT_EQ(cache->GetModule(excluded), nullptr) << "excluded by file name alone";
    EXPECT_EQ(cache->GetModule(dir.File("Missing.pas")), nullptr);
    platform.Edit(dir.File("Unsaved.pas"), UnitText("Unsaved", ""));
    EXPECT_NE(cache->GetModule(dir.File("Unsaved.pas")), nullptr) << "open in the editor only";

    cache->Reset();
    // Only Unsaved.pas has an editor buffer, so it is the one module left after the reset.
    EXPECT_EQ(cache->ModuleCount(), 1) << "the open editor file comes back";
    EXPECT_EQ(cache->Modules().Item(0)->Key(), 1) << "keys start again at 1";
}

TEST_F(ModuleCacheTest, BackgroundParseSwapsAtIdleAndTellsObservers) {
    std::string file = dir.Write("A.pas", UnitText("A", "  TA = class end;\n"));
    Make();
    queue.Pump(); // the start's own list change
    std::vector<int32_t> listChanges;
    std::vector<TModuleState> moduleStates;
    TModuleObserver observer(*cache);
    observer.OnListChanged = [&](bool, int32_t key) { listChanges.push_back(key); };
    observer.OnModuleChanged = [&](TModuleInfo& m) { moduleStates.push_back(m.State()); };

    TModuleInfo* a = cache->GetModule(file);
    ASSERT_TRUE(WaitState(a, misCurrent));
    queue.Pump(); // the message of the last change
    EXPECT_TRUE(HasType(a, "TA"));
    // Adding the module gives exactly one list change, and it carries the new module's key.
    EXPECT_EQ(listChanges, std::vector<int32_t>{a->Key()});
    ASSERT_FALSE(moduleStates.empty());
    EXPECT_EQ(moduleStates.back(), misCurrent);
}

// Timeline: the first edit comes at virtual time 0, and the second at 300 restarts the 500 ms
// delay. Nothing happens up to 799, and at 800 the module is queued or further along, since the
// states are compared by order.
TEST_F(ModuleCacheTest, EditWaitsForTheDelayThenParsesTheNewText) {
    std::string file = dir.File("A.pas");
    platform.Edit(file, UnitText("A", "  TOld = class end;\n"));
    platform.options.ModifiedSyncDelay = 500;
    Make();
    TModuleInfo* a = cache->GetModule(file);
    ASSERT_TRUE(WaitState(a, misCurrent));

    platform.Edit(file, UnitText("A", "  TNew = class end;\n"));
    cache->EditorModified(file);
    // EditorModified marks the module changed at once; only the parse waits for the delay.
    EXPECT_EQ(a->State(), misChanged);
    queue.Advance(300);
    platform.Edit(file, UnitText("A", "  TNewer = class end;\n"));
    cache->EditorModified(file); // typing on restarts the delay
    queue.Advance(499);
    EXPECT_EQ(a->State(), misChanged);
    EXPECT_TRUE(HasType(a, "TOld")) << "the old model stays until the new one is applied";
    queue.Advance(1);
    EXPECT_GE(a->State(), misQueued);
    ASSERT_TRUE(WaitState(a, misCurrent));
    EXPECT_TRUE(HasType(a, "TNewer"));
    EXPECT_FALSE(HasType(a, "TOld"));
}

// The gate holds the first parse while the text changes and the module is invalidated. When the
// gate opens, the first result is dropped, and the module waits out the 100 ms delay before the
// second text is parsed.
TEST_F(ModuleCacheTest, EditDuringParseDropsTheResultAndParsesAgain) {
    std::string file = dir.File("A.pas");
    platform.Edit(file, UnitText("A", "  TFirst = class end;\n"));
    platform.options.ModifiedSyncDelay = 100;
    Make(false);
    TParseGate gate;
    GateParsers(gate);
    cache->Start();
    TModuleInfo* a = cache->GetModule(file);
    ASSERT_TRUE(WaitState(a, misParsing));
    ASSERT_TRUE(gate.WaitArrived());

    platform.Edit(file, UnitText("A", "  TSecond = class end;\n"));
    cache->Invalidate(*a);
    gate.Open();
    // The dropped result never becomes current.
    queue.RunUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(a->State(), misChanged);
    EXPECT_FALSE(HasType(a, "TFirst"));
    queue.Advance(100);
    ASSERT_TRUE(WaitState(a, misCurrent));
    EXPECT_TRUE(HasType(a, "TSecond"));
}

// While locked, a new parse result waits in misParsed. EnsureParsed declines, and ModelByKey still
// returns the held model. UnlockModel does not apply the result; the next Idle does.
TEST_F(ModuleCacheTest, LockedModuleKeepsItsModelUntilAnIdleAfterTheUnlock) {
    std::string file = dir.File("A.pas");
    platform.Edit(file, UnitText("A", "  TOld = class end;\n"));
    platform.options.ModifiedSyncDelay = 10;
    Make();
    TModuleInfo* a = cache->GetModule(file);
    ASSERT_TRUE(WaitState(a, misCurrent));

    uint32_t token = TModuleCache::NewLockToken();
    cache->LockModel(*a, token);
    TModuleItem* held = a->Model();
    platform.Edit(file, UnitText("A", "  TNew = class end;\n"));
    cache->Invalidate(*a);
    // Advancing 10 ms reaches the edit delay set above.
    queue.Advance(10);
    ASSERT_TRUE(WaitState(a, misParsed));
    queue.RunUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(a->State(), misParsed);
    EXPECT_EQ(a->Model(), held);
    EXPECT_FALSE(cache->EnsureParsed(*a)) << "ensure-parsed leaves a locked module alone";
    // A model request still gets an answer, but the lock holder's model stays.
    EXPECT_EQ(cache->ModelByKey(a->Key()), held);
    EXPECT_TRUE(HasType(a, "TOld"));

    cache->UnlockModel(*a, token);
    EXPECT_EQ(a->State(), misParsed) << "applied at idle time, not inside the unlock";
    queue.Idle();
    EXPECT_EQ(a->State(), misCurrent);
    EXPECT_TRUE(HasType(a, "TNew"));
}

// The refresh thread parses a module that the main thread, holding its lock, parses at the
// same time: the main thread's result and its messages wait for the unlock; the thread's
// dropped result must not take those messages with it.
TEST_F(ModuleCacheTest, SynchronousParseWhileTheThreadParsesKeepsItsMessages) {
    std::string file = dir.File("A.pas");
    platform.Edit(file, UnitText("A", "  TOld = class end;\n"));
    Make(false);
    TParseGate gate;
    const std::thread::id mainThread = std::this_thread::get_id();
    // The main thread gets a plain parser. The refresh thread gets a gated one that ignores
    // cancellation, so its parse stays stuck until the gate opens.
    cache->SetParserFactory(
        [&gate, mainThread](const TModuleInfo&) -> std::unique_ptr<TModuleExplorer> {
            if (std::this_thread::get_id() == mainThread)
                return std::make_unique<TDelphiModuleExplorer>();
            return std::make_unique<TGatedExplorer>(gate, /*ignoreCancel=*/true);
        });
    cache->Start();
    TModuleInfo* a = cache->GetModule(file);
    ASSERT_TRUE(WaitState(a, misParsing));
    ASSERT_TRUE(gate.WaitArrived());

    TModelLock lock(*cache, *a);
    // "Broken = ;" makes the parser report a message, which the last check looks for.
    platform.Edit(file, "unit A;\ninterface\ntype\n  TNew = class end;\n  Broken = ;\n"
                        "implementation\nend.\n");
    cache->ModelByKey(a->Key()); // parses now; the result waits for the unlock
    ASSERT_EQ(a->State(), misParsed);
    gate.Open();
    queue.RunUntil([] { return false; }, std::chrono::milliseconds(200));
    // ForceUnlock releases the lock whatever its token. The guard's destructor later finds it
    // gone, as LockTokens shows.
    cache->ForceUnlock(*a);
    queue.Idle();
    ASSERT_EQ(a->State(), misCurrent);
    EXPECT_TRUE(HasType(a, "TNew"));
    EXPECT_FALSE(a->Messages().empty()) << "the parser's messages were lost";
}

// Without a thread, every parse runs on the main thread, and the factory counts them.
TEST_F(ModuleCacheTest, ModelRequestsOnALockedModuleParseOnce) {
    std::string file = dir.File("A.pas");
    platform.Edit(file, UnitText("A", "  TOld = class end;\n"));
    platform.switches.CreateThread = false;
    Make();
    std::atomic<int> parses = 0;
    cache->SetParserFactory([&parses](const TModuleInfo&) {
        ++parses;
        return std::make_unique<TDelphiModuleExplorer>();
    });
    TModuleInfo* a = cache->GetModule(file);
    TModuleItem* old = cache->ModelByKey(a->Key());
    ASSERT_EQ(parses, 1);

    TModelLock lock(*cache, *a);
    platform.Edit(file, UnitText("A", "  TNew = class end;\n"));
    cache->Invalidate(*a);
    // Six requests on the locked module, across three rounds, lead to a single parse of the new
    // text, and its result stays in misParsed.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cache->ModelByKey(a->Key()), old) << "the lock holder's model stays";
        EXPECT_EQ(cache->ModelByName(file), old);
    }
    EXPECT_EQ(parses, 2) << "one parse of the new text, whatever the number of requests";
    EXPECT_EQ(a->State(), misParsed);
}

// A reset adds and snapshots every open file; the refresh thread must not wait on those reads.
TEST_F(ModuleCacheTest, ResetReadsTextsOutsideTheLock) {
    for (const char* name : {"A", "B"})
        platform.Edit(dir.File(std::string(name) + ".pas"), UnitText(name, ""));
    platform.switches.CreateThread = false;
    Make(false);
    std::vector<std::thread> probes;
    std::atomic<int> heldDuringRead = 0, reads = 0;
    // On each buffer read, a probe thread tries to take the cache's lock. If it cannot get it
    // within 500 ms, the read is counted as made while the lock was held.
    platform.onEditorRead = [&](const std::string&) {
        ++reads;
        // The flag is shared, so the probe thread can still write it after this callback returns.
        auto entered = std::make_shared<std::atomic<bool>>(false);
        probes.emplace_back([this, entered] {
            cache->EnterLock();
            *entered = true;
            cache->LeaveLock();
        });
        auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (!*entered && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!*entered) ++heldDuringRead;
    };
    cache->Reset();
    // Joined only after Reset, because a probe may still be waiting for the lock.
    for (auto& t : probes) t.join(); // a probe that waited gets the lock once Reset is done
    platform.onEditorRead = nullptr;
    EXPECT_GT(reads, 0);
    EXPECT_EQ(heldDuringRead, 0);
    EXPECT_EQ(cache->ModuleCount(), 2);
}

// In the first round the list is unchanged, so it is not written back and the stray "7" entry
// stays. In the second round "a.pas" goes and "c.pas" comes in, and the list is rewritten as Count
// plus entries 0 to n-1, which drops the stray key. The third cache reads the saved list back.
TEST_F(ModuleCacheTest, ChangedExclusionListIsSavedAtShutdown) {
    platform.registry["Exclusions"] = {
        {"Count", "2"}, {"0", "a.pas"}, {"1", "b.pas"}, {"7", "stale"}};
    Make();
    cache->Shutdown();
    EXPECT_EQ(platform.registry["Exclusions"].count("7"), 1u) << "unchanged: not rewritten";

    Make();
    cache->Exclusions().erase(cache->Exclusions().begin());
    cache->Exclusions().push_back("c.pas");
    cache->Shutdown();
    EXPECT_EQ(platform.registry["Exclusions"],
              (std::map<std::string, std::string>{{"Count", "2"}, {"0", "b.pas"}, {"1", "c.pas"}}));
    Make();
    EXPECT_EQ(cache->Exclusions(), (std::vector<std::string>{"b.pas", "c.pas"}));
}

// The same token nests and is counted. Locking or unlocking with another token throws EAbort, and
// so does token 0. The owner returns to 0 with the last unlock, and one unlock too many throws.
TEST_F(ModuleCacheTest, LockTokens) {
    std::string file = dir.Write("A.pas", UnitText("A", ""));
    platform.switches.CreateThread = false;
    Make();
    TModuleInfo* a = cache->GetModule(file);
    const uint32_t t1 = TModuleCache::NewLockToken(), t2 = TModuleCache::NewLockToken();
    cache->LockModel(*a, t1);
    cache->LockModel(*a, t1); // the same token nests
    EXPECT_THROW(cache->LockModel(*a, t2), EAbort);
    EXPECT_THROW(cache->UnlockModel(*a, t2), EAbort);
    EXPECT_THROW(cache->LockModel(*a, 0), EAbort);
    cache->UnlockModel(*a, t1);
    EXPECT_EQ(a->LockCount(), 1);
    cache->UnlockModel(*a, t1);
    EXPECT_EQ(a->LockCount(), 0);
    EXPECT_EQ(a->LockOwner(), 0u);
    EXPECT_THROW(cache->UnlockModel(*a, t1), EAbort);
    {
        // The guard locks with an explicit token, t2.
        TModelLock lock(*cache, *a, t2);
        cache->ForceUnlock(*a);
        EXPECT_FALSE(a->IsLocked());
    } // the guard finds the lock gone and does not complain
    cache->LockModel(*a, t1);
    EXPECT_EQ(a->LockOwner(), t1);
    cache->ForceUnlock(*a);
}

// Clear empties the list and marks the module removed, but the lock keeps the module alive so its
// model can still be read. Invalidate does not bring a removed module back.
TEST_F(ModuleCacheTest, LockedModelOutlivesClearingTheCache) {
    std::string file = dir.Write("A.pas", UnitText("A", "  TA = class end;\n"));
    platform.switches.CreateThread = false;
    Make();
    TModuleInfo* a = cache->GetModule(file);
    ASSERT_NE(cache->ModelByName(file), nullptr);
    {
        TModelLock lock(*cache, *a);
        cache->Clear();
        EXPECT_EQ(cache->ModuleCount(), 0);
        EXPECT_EQ(a->State(), misRemoved);
        // Still readable: the lock holds the module (AddressSanitizer checks the reads).
        EXPECT_TRUE(HasType(a, "TA"));
        cache->Invalidate(*a);
        EXPECT_EQ(a->State(), misRemoved) << "removed is final";
    }
}

// ModelByName parses at once when there is no thread. A current module is not parsed again for
// ModelByKey, and an unknown key gives null.
TEST_F(ModuleCacheTest, SynchronousParseByNameAndKey) {
    std::string file = dir.Write("A.pas", UnitText("A", "  TA = class end;\n"));
    platform.switches.CreateThread = false;
    Make();
    TModuleItem* model = cache->ModelByName(file);
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model->FindType("TA", kTypeKinds), nullptr);
    TModuleInfo* a = cache->FindModule(file);
    EXPECT_EQ(a->State(), misCurrent);
    EXPECT_EQ(cache->ModelByKey(a->Key()), model) << "current: no new parse";
    EXPECT_EQ(cache->ModelByKey(999), nullptr);
}

TEST_F(ModuleCacheTest, UndecodableFileGivesAnEmptyModelWithAMessage) {
    // The explicit length keeps the embedded zero bytes, where the constructor for a plain C
    // string would stop at the first one.
    std::string file = dir.Write("Bin.pas", std::string("unit Bin;\0\0\x01interface", 20));
    Make();
    TModuleInfo* m = cache->GetModule(file);
    ASSERT_TRUE(WaitState(m, misCurrent));
    EXPECT_EQ(m->Model()->ChildCount(), 0);
    ASSERT_EQ(m->Messages().size(), 1u);
    EXPECT_EQ(m->Messages()[0].Text, "Unsupported text encoding");
    EXPECT_TRUE(m->EncodingError());
}

// CheckFileAges leaves a module with an unchanged file current. The new text also gets its
// modification time moved 5 seconds on, so the age surely differs. GetModule then notices the
// change, and the module is parsed again.
TEST_F(ModuleCacheTest, ChangedFileOnDiskMakesTheModuleStale) {
    std::string file = dir.Write("A.pas", UnitText("A", "  TA = class end;\n"));
    Make();
    TModuleInfo* a = cache->GetModule(file);
    ASSERT_TRUE(WaitState(a, misCurrent));
    cache->CheckFileAges();
    EXPECT_EQ(a->State(), misCurrent) << "same age";

    dir.Write("A.pas", UnitText("A", "  TB = class end;\n"));
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) +
                                               std::chrono::seconds(5));
    EXPECT_EQ(cache->GetModule(file), a);
    EXPECT_NE(a->State(), misCurrent);
    ASSERT_TRUE(WaitState(a, misCurrent));
    EXPECT_TRUE(HasType(a, "TB"));
}

// The first sync check is due after 60000 ms and looks at the last module. Each following step
// comes 100 ms later and moves one module toward the front. After the first module, the next check
// is 60000 ms away again.
TEST_F(ModuleCacheTest, FileSyncWalksFromTheEndOneModuleAtATime) {
    std::vector<std::string> files;
    for (int i = 0; i < 3; ++i)
        files.push_back(dir.Write("U" + std::to_string(i) + ".pas", UnitText("U", "")));
    platform.switches.CreateThread = false;
    platform.switches.FileSyncCheck = true;
    Make();
    std::vector<TModuleInfo*> m;
    for (auto& f : files) {
        m.push_back(cache->GetModule(f));
        cache->EnsureParsed(*m.back());
    }
    for (auto& f : files) // every file changes on disk
        std::filesystem::last_write_time(f, std::filesystem::last_write_time(f) +
                                                std::chrono::seconds(5));
    EXPECT_EQ(queue.NextDue(), 60000);
    queue.Advance(60000);
    EXPECT_EQ(m[2]->State(), misStale) << "the last module first";
    EXPECT_EQ(m[1]->State(), misCurrent);
    EXPECT_EQ(queue.NextDue(), 100);
    queue.Advance(100);
    EXPECT_EQ(m[1]->State(), misStale);
    EXPECT_EQ(m[0]->State(), misCurrent);
    queue.Advance(100);
    EXPECT_EQ(m[0]->State(), misStale);
    EXPECT_EQ(queue.NextDue(), 60000) << "rests after the first module";
}

// Each module holds about 40,000 characters. Modules are taken in list order: after six of them
// the total is still under 250,000, so a seventh is taken, and that one passes the budget and ends
// the pass.
TEST_F(ModuleCacheTest, OneSchedulingPassTakesAboutTheBudget) {
    platform.switches.CreateThread = false;
    Make();
    std::string body(40000, ' ');
    std::vector<TModuleInfo*> modules;
    for (int i = 0; i < 10; ++i)
        modules.push_back(cache->GetModule(
            dir.Write("U" + std::to_string(i) + ".pas", UnitText("U", "") + body)));
    // Runs a scheduling pass directly, since there is no thread.
    cache->HandleMessage(kMsgSchedule, 0, false);
    int queued = 0;
    for (TModuleInfo* m : modules) queued += m->State() == misQueued;
    EXPECT_EQ(queued, 7) << "stops once 250,000 characters are taken";
    EXPECT_EQ(modules[6]->State(), misQueued);
    EXPECT_EQ(modules[7]->State(), misStale) << "in list order";
}

// InvalidateAndPrioritise moves the module to the front of the list, marks it changed and gives
// one list change with its key. An observer with Enabled false is skipped.
TEST_F(ModuleCacheTest, PrioritisedModuleMovesToTheFront) {
    platform.switches.CreateThread = false;
    Make();
    TModuleInfo* a = cache->GetModule(dir.Write("A.pas", UnitText("A", "")));
    TModuleInfo* b = cache->GetModule(dir.Write("B.pas", UnitText("B", "")));
    std::vector<int32_t> keys;
    TModuleObserver observer(*cache);
    observer.OnListChanged = [&](bool, int32_t key) { keys.push_back(key); };
    // Pumps and then clears the list changes caused by adding the two modules.
    queue.Pump();
    keys.clear();
    cache->InvalidateAndPrioritise(*b);
    queue.Pump();
    EXPECT_EQ(cache->Modules().Item(0), b);
    EXPECT_EQ(cache->Modules().Item(1), a);
    EXPECT_EQ(b->State(), misChanged);
    EXPECT_EQ(keys, std::vector<int32_t>{b->Key()});
    observer.Enabled = false;
    cache->InvalidateAndPrioritise(*a);
    queue.Pump();
    EXPECT_EQ(keys.size(), 1u) << "a disabled observer hears nothing";
}

// 60000 procedures make a long parse. The gate is opened beforehand, so it only records that the
// parse began, and Shutdown must cancel the parse within one second.
TEST_F(ModuleCacheTest, ShutdownCancelsAParseOfAHugeModuleQuickly) {
    std::string body;
    for (int i = 0; i < 60000; ++i)
        body += "procedure P" + std::to_string(i) + ";\nbegin\n  Inc(X);\nend;\n\n";
    std::string file =
        dir.Write("Huge.pas", "unit Huge;\ninterface\nimplementation\n" + body + "end.\n");
    Make(false);
    TParseGate gate;
    gate.Open();
    GateParsers(gate); // only to see the parse start
    cache->Start();
    TModuleInfo* m = cache->GetModule(file);
    ASSERT_TRUE(WaitState(m, misParsing));
    ASSERT_TRUE(gate.WaitArrived());
    auto started = std::chrono::steady_clock::now();
    cache->Shutdown();
    auto took = std::chrono::steady_clock::now() - started;
    EXPECT_TRUE(cache->RefreshThreadEnded());
    EXPECT_LT(took, std::chrono::milliseconds(1000));
}

// The gate ignores cancellation, so the thread stays stuck. Shutdown waits about five seconds and
// then returns with the thread still running. The extra reference lets the test see that the
// thread, once let go, releases its own reference after the cache is gone, leaving the count at 1
// for the test to release.
TEST_F(ModuleCacheTest, ShutdownLeavesAStuckThreadBehindAfterTheWait) {
    std::string file = dir.Write("A.pas", UnitText("A", ""));
    Make(false);
    TParseGate gate;
    GateParsers(gate, /*ignoreCancel=*/true);
    cache->Start();
    TModuleInfo* m = cache->GetModule(file);
    m->AddRef(); // to see the thread let go of it
    ASSERT_TRUE(WaitState(m, misParsing));
    ASSERT_TRUE(gate.WaitArrived());
    auto started = std::chrono::steady_clock::now();
    cache->Shutdown();
    auto took = std::chrono::steady_clock::now() - started;
    EXPECT_FALSE(cache->RefreshThreadEnded());
    EXPECT_GE(took, std::chrono::milliseconds(4900));
    EXPECT_LT(took, std::chrono::milliseconds(6000));
    cache.reset(); // the cache goes while its thread still parses
    gate.Open();
    // The thread finishes on its own and drops its reference without touching the cache.
    for (int i = 0; i < 1000 && m->RefCount() > 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(m->RefCount(), 1);
    m->Release();
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // let it leave its last lines
}

} // namespace
} // namespace wf::test
