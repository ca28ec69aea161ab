// The module cache over a real code base: how long from queueing every unit until all are current
// with the background thread, against parsing the same texts in a plain loop, and how much memory
// the cache's models take.
//
//   cache_bench [folder or list file]   (default: the LCL of Debian's lazarus-src-2.2)
#include "bench_corpus.h"

#include "common/text_loading.h"

#include "engine/cache/qor_module_cache.h"
#include "engine/parsers/explorer_registry.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "host/cache_host.h"
#include "host/host_event_loop.h"

#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char* kDefaultCorpus = "/usr/lib/lazarus/2.2.6/lcl";

// Bytes the program has allocated and not freed.
size_t HeapInUse() {
    return mallinfo2().uordblks;
}

// CPU seconds the calling thread has used.
double ThreadCpuSeconds() {
    rusage ru{};
    getrusage(RUSAGE_THREAD, &ru);
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// No editor, no registry: the cache reads every file from disk.
class TBenchPlatform : public wf::ICachePlatform {
public:
    wf::ICacheFiles& Files() override { return files_; }
    wf::TCacheOptions Options() const override {
        wf::TCacheOptions o;
        o.ProjectOpenDelay = 0;
        o.PersistentModuleInfo = false;
        o.UsePackageInfo = false;
        return o;
    }

private:
    wf::THostCacheFiles files_;
};

} // namespace

// The best of a few runs: the machine may be busy with other work.
// Every run starts with the freed memory given back, so that each pays for the memory it takes.
template <class F> double BestOf(int runs, F&& run) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        malloc_trim(0);
        best = std::min(best, run());
    }
    return best;
}

int main(int argc, char** argv) {
    using namespace wf;
    std::string corpus = argc > 1 ? argv[1] : kDefaultCorpus;
    std::vector<bench::SourceFile> files = bench::LoadCorpus(corpus);
    if (files.empty()) {
        std::fprintf(stderr, "No sources under %s (install lazarus-src-2.2)\n", corpus.c_str());
        return 1;
    }
    RegisterPascalExplorer();
    // The LCL keeps most of its units in ".pp" files.
    ExplorerRegistry().Options(lanPascal).SetFileExtensions("pas;pp;dpr;dpk;inc");
    const size_t bytes = bench::TotalBytes(files);
    constexpr int kRuns = 3;

    // Parsing the same files one after the other on a thread of its own, as the refresh thread
    // does: from texts already in memory (dropping each model, or keeping them all as the cache
    // must), and reading each file first, as anything that parses files must. The last is what
    // the cache is measured against: its texts are read fresh too, and a text read just before
    // it is parsed parses measurably slower on this machine than one loaded long before.
    enum class Source { Memory, Disk };
    auto parseLoop = [&](bool keep, Source source) {
        std::vector<std::unique_ptr<TModuleItem>> kept;
        auto started = std::chrono::steady_clock::now();
        std::thread worker([&] {
            for (const bench::SourceFile& f : files) {
                std::string read;
                if (source == Source::Disk) {
                    LoadResult loaded = LoadTextFile(f.path);
                    if (loaded.decoded) read = std::move(loaded.decoded->text);
                }
                TDelphiModuleExplorer explorer;
                explorer.Explore(nullptr, false,
                                 source == Source::Disk ? std::string_view(read)
                                                        : std::string_view(f.text));
                std::unique_ptr<TModuleItem> model = explorer.TakeModule();
                if (keep) kept.push_back(std::move(model));
            }
        });
        worker.join();
        return bench::Seconds(started);
    };
    const double parseSeconds = BestOf(kRuns, [&] { return parseLoop(false, Source::Memory); });
    const double keepSeconds = BestOf(kRuns, [&] { return parseLoop(true, Source::Memory); });
    const double readSeconds = BestOf(kRuns, [&] { return parseLoop(true, Source::Disk); });

    // The cache: queue every file and run the main loop until all are current.
    THostEventLoop loop;
    TEventLoopCacheQueue queue(loop);
    TBenchPlatform platform;
    size_t heapBefore = 0, residentBefore = 0, heapLoaded = 0, residentLoaded = 0;
    int current = 0;
    double mainCpu = 0;
    const double cacheSeconds = BestOf(kRuns, [&] {
        heapBefore = HeapInUse();
        residentBefore = ResidentBytes();
        TQorModuleCache cache(platform, queue);
        cache.Start();
        auto started = std::chrono::steady_clock::now();
        const double cpuBefore = ThreadCpuSeconds();
        std::vector<TModuleInfo*> modules;
        for (const bench::SourceFile& f : files)
            if (TModuleInfo* m = cache.GetModule(f.path)) modules.push_back(m);
        auto allCurrent = [&] {
            for (TModuleInfo* m : modules)
                if (m->State() != misCurrent) return false;
            return true;
        };
        if (!loop.RunUntil(allCurrent, std::chrono::minutes(10)))
            std::fprintf(stderr, "Not every module became current\n");
        double seconds = bench::Seconds(started);
        mainCpu = ThreadCpuSeconds() - cpuBefore;
        current = 0;
        for (TModuleInfo* m : modules) current += m->State() == misCurrent;
        heapLoaded = HeapInUse();
        residentLoaded = ResidentBytes();
        cache.Shutdown();
        return seconds;
    });

    const size_t heap = heapLoaded - heapBefore;
    const size_t resident = residentLoaded > residentBefore ? residentLoaded - residentBefore : 0;
    std::printf("files                   %zu (%d current)\n", files.size(), current);
    std::printf("source bytes            %zu\n", bytes);
    std::printf("parse loop              %.3f s (%.1f MB/s), models dropped\n", parseSeconds,
                bytes / parseSeconds / 1e6);
    std::printf("parse loop, kept        %.3f s (%.1f MB/s), models kept\n", keepSeconds,
                bytes / keepSeconds / 1e6);
    std::printf("read+parse loop, kept   %.3f s (%.1f MB/s), files read, models kept\n",
                readSeconds, bytes / readSeconds / 1e6);
    std::printf("queue to all current    %.3f s (%.1f MB/s)\n", cacheSeconds,
                bytes / cacheSeconds / 1e6);
    std::printf("main thread CPU         %.3f s (reading files, messages, swaps)\n", mainCpu);
    std::printf("cache / read+parse loop %.2f (target <= 1.20)\n", cacheSeconds / readSeconds);
    std::printf("cache / loop in memory  %.2f kept, %.2f dropped\n", cacheSeconds / keepSeconds,
                cacheSeconds / parseSeconds);
    std::printf("cache heap, all loaded  %zu bytes (%.2f per source byte, target <= 10)\n", heap,
                double(heap) / double(bytes));
    std::printf("resident growth         %zu bytes (%.2f per source byte)\n", resident,
                double(resident) / double(bytes));
    return current == static_cast<int>(files.size()) ? 0 : 2;
}
