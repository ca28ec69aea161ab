// Thousands of random edits, locks and unlocks on the main thread while the refresh thread
// parses: no model changes under a lock, and the last text of every module ends up parsed.
#include "cache_test_support.h"

#include <random>

namespace wf::test {
namespace {

TEST(CacheStressTest, RandomEditsLocksAndUnlocksWhileTheThreadParses) {
    EnsurePascalRegistered();
    TTempFolder dir;
    TTestQueue queue;
    TTestPlatform platform;
    // A 10 ms edit delay is shorter than many single clock steps below (up to 19 ms), so edits can
    // reach the parser while the run goes on.
    platform.options.ProjectOpenDelay = 0;
    platform.options.ModifiedSyncDelay = 10;
    platform.switches.FileSyncCheck = false;
    TQorModuleCache cache(platform, queue);
    cache.Start();

    constexpr int kModules = 6;
    constexpr int kSteps = 4000;
    // A fixed seed makes every run take the same sequence of operations.
    std::mt19937 random(20240611);
    std::vector<std::string> files;
    std::vector<int> versions(kModules, 0);
    // Each text declares a type named after the module and its current version, such as TV3_7 for
    // module 3 at version 7, so the final check can tell whether the latest text was parsed.
    // Between 0 and 39 filler classes vary the text's length from edit to edit.
    auto textOf = [&](int i, int extra) {
        std::string decls =
            "  TV" + std::to_string(i) + "_" + std::to_string(versions[i]) + " = class end;\n";
        for (int k = 0; k < extra; ++k)
            decls += "  TFill" + std::to_string(k) + " = class(TObject)\n    procedure P" +
                     std::to_string(k) + "(A: Integer);\n  end;\n";
        return UnitText("U" + std::to_string(i), decls);
    };
    std::vector<TModuleInfo*> modules;
    for (int i = 0; i < kModules; ++i) {
        files.push_back(dir.File("U" + std::to_string(i) + ".pas"));
        platform.Edit(files[i], textOf(i, 0));
        modules.push_back(cache.GetModule(files[i]));
        ASSERT_NE(modules.back(), nullptr);
    }
    struct THeld {
        uint32_t Token = 0;
        TModuleItem* Model = nullptr;
    };
    std::vector<THeld> held(kModules);
    int swapsUnderLock = 0, edits = 0, locks = 0, appliedDuringRun = 0;
    TModuleObserver observer(cache);
    // Counts each change notice for a module that is current at that moment.
    observer.OnModuleChanged = [&](TModuleInfo& m) { appliedDuringRun += m.State() == misCurrent; };

    for (int step = 0; step < kSteps; ++step) {
        int i = static_cast<int>(random() % kModules);
        // The split is 40% edits, 15% locks, 15% unlocks, 20% clock steps, 5% real pauses with a
        // pump and an idle, and 5% synchronous model requests.
        int op = static_cast<int>(random() % 100);
        if (op < 40) {
            ++versions[i];
            ++edits;
            platform.Edit(files[i], textOf(i, static_cast<int>(random() % 40)));
            cache.EditorModified(files[i]);
        } else if (op < 55) {
            // A module holds at most one token at a time. The model seen at lock time is kept so
            // it can be compared after each step.
            if (!held[i].Token) {
                held[i].Token = TModuleCache::NewLockToken();
                cache.LockModel(*modules[i], held[i].Token);
                held[i].Model = modules[i]->Model();
                ++locks;
            }
        } else if (op < 70) {
            if (held[i].Token) {
                cache.UnlockModel(*modules[i], held[i].Token);
                // Clearing the entry lets the module be locked again later with a new token.
                held[i] = {};
            }
        } else if (op < 90) {
            queue.Advance(static_cast<int64_t>(random() % 20));
        } else if (op < 95) {
            // Give the thread a moment now and then, so results arrive in the middle of it all.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            queue.Pump();
            queue.Idle();
        } else {
            cache.ModelByKey(modules[i]->Key()); // a synchronous request, locked or not
        }
        // After every step, every locked module must still show the model it had when it was
        // locked.
        for (int k = 0; k < kModules; ++k)
            if (held[k].Token && modules[k]->Model() != held[k].Model) ++swapsUnderLock;
    }
    EXPECT_EQ(swapsUnderLock, 0);
    EXPECT_GT(edits, 1000);
    EXPECT_GT(locks, 200);
    EXPECT_GT(appliedDuringRun, 20) << "the thread's results were applied while edits went on";

    // The remaining locks are released so that results held back by them can be applied at idle
    // time.
    for (int i = 0; i < kModules; ++i)
        if (held[i].Token) cache.UnlockModel(*modules[i], held[i].Token);
    queue.Advance(100);
    // Done once every module is current and its model has the type of its last version.
    auto latestParsed = [&] {
        for (int i = 0; i < kModules; ++i) {
            std::string name = "TV" + std::to_string(i) + "_" + std::to_string(versions[i]);
            if (modules[i]->State() != misCurrent ||
                !modules[i]->Model()->FindType(name, kTypeKinds))
                return false;
        }
        return true;
    };
    EXPECT_TRUE(queue.RunUntil(latestParsed, std::chrono::seconds(60)));
    // Shutdown has to end the refresh thread.
    cache.Shutdown();
    EXPECT_TRUE(cache.RefreshThreadEnded());
}

} // namespace
} // namespace wf::test
