// Full parse (tokens, model, linking) over real code, all files in one process: throughput in MB/s
// and the heap the models take per byte of source. With --once it parses a list once and prints
// a one-line summary, for the side-by-side timing of other Pascal parsers. With --unit it parses
// one (large, generated) unit and prints its time and heap per byte.
#include "bench_corpus.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> g_liveBytes{0};
std::atomic<long long> g_peakBytes{0};
// Off while throughput is timed: the counting would be part of what is measured.
bool g_counting = false;
} // namespace

// Counts live heap bytes (while g_counting is on) so that a model's own memory can be measured.
// Every block carries its counted size, 0 when it was not counted.
void* operator new(std::size_t n) {
    void* p = std::malloc(n + 16);
    if (!p) throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = g_counting ? n : 0;
    if (g_counting) {
        const long long live =
            g_liveBytes.fetch_add(static_cast<long long>(n), std::memory_order_relaxed) +
            static_cast<long long>(n);
        if (live > g_peakBytes.load(std::memory_order_relaxed))
            g_peakBytes.store(live, std::memory_order_relaxed);
    }
    return static_cast<char*>(p) + 16;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    char* base = static_cast<char*>(p) - 16;
    if (const std::size_t n = *reinterpret_cast<std::size_t*>(base))
        g_liveBytes.fetch_sub(static_cast<long long>(n), std::memory_order_relaxed);
    std::free(base);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

using namespace wf;

namespace {

// One large unit, parsed once: the time, and the heap the model keeps and the parse needed at
// its peak, each per byte of source (the text itself not counted).
int ParseOneUnit(const std::string& path) {
    auto loaded = LoadTextFile(path);
    if (!loaded.decoded) {
        std::fprintf(stderr, "parser_bench: cannot read %s\n", path.c_str());
        return 1;
    }
    const std::string& text = loaded.decoded->text;
    const double bytes = static_cast<double>(text.size());
    g_counting = true;
    const long long before = g_liveBytes.load();
    g_peakBytes.store(before);
    auto start = std::chrono::steady_clock::now();
    std::unique_ptr<TModuleItem> model;
    size_t items = 0;
    {
        TDelphiModuleExplorer e;
        e.Explore(nullptr, false, text);
        model = e.TakeModule();
        items = static_cast<size_t>(model->ChildCount());
    }
    const double seconds = bench::Seconds(start);
    const long long kept = g_liveBytes.load() - before;
    const long long peak = g_peakBytes.load() - before;
    std::printf("unit: %.1f MB, %zu top-level items, %.3f s, %.0f MB/s, model heap %.2f B/byte, "
                "peak heap %.2f B/byte\n",
                bytes / 1e6, items, seconds, bytes / 1e6 / seconds,
                static_cast<double>(kept) / bytes, static_cast<double>(peak) / bytes);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--unit") return ParseOneUnit(argv[2]);
    bool once = argc > 1 && std::string(argv[1]) == "--once";
    int first = once ? 2 : 1;
    std::vector<std::string> sources;
    for (int i = first; i < argc; ++i) sources.push_back(argv[i]);
    if (sources.empty()) {
        std::fprintf(stderr, "usage: parser_bench [--once] LIST-OR-FOLDER...\n"
                             "       parser_bench --unit FILE\n");
        return 2;
    }
    if (once) {
        // Load and parse file by file, as a tool run over a code base would.
        size_t items = 0, count = 0;
        for (auto& s : sources)
            for (auto& path : bench::CorpusPaths(s)) {
                auto loaded = LoadTextFile(path);
                if (!loaded.decoded) continue;
                TDelphiModuleExplorer e;
                e.Explore(nullptr, false, loaded.decoded->text);
                items += static_cast<size_t>(e.Module()->ChildCount());
                ++count;
            }
        std::printf("%zu files, %zu top-level items\n", count, items);
        return 0;
    }
    std::vector<bench::SourceFile> files;
    for (auto& s : sources) {
        auto more = bench::LoadCorpus(s);
        for (auto& f : more) files.push_back(std::move(f));
    }
    const double mb = static_cast<double>(bench::TotalBytes(files)) / 1e6;
    // Throughput: best of several rounds.
    double best = 1e9;
    for (int r = 0; r < 5; ++r) {
        auto start = std::chrono::steady_clock::now();
        for (auto& f : files) {
            TDelphiModuleExplorer e;
            e.Explore(nullptr, false, f.text);
        }
        best = std::min(best, bench::Seconds(start));
    }
    // Memory: the heap a model keeps once the explorer is gone.
    g_counting = true;
    long long modelBytes = 0;
    double worst = 0;
    std::string worstFile;
    for (auto& f : files) {
        long long before = g_liveBytes.load();
        std::unique_ptr<TModuleItem> model;
        {
            TDelphiModuleExplorer e;
            e.Explore(nullptr, false, f.text);
            model = e.TakeModule();
        }
        long long bytes = g_liveBytes.load() - before;
        modelBytes += bytes;
        if (f.text.size() >= 4096) {
            double ratio = static_cast<double>(bytes) / static_cast<double>(f.text.size());
            if (ratio > worst) {
                worst = ratio;
                worstFile = f.path;
            }
        }
    }
    std::printf("parser: %zu files, %.1f MB, best of 5: %.3f s, %.0f MB/s\n", files.size(), mb,
                best, mb / best);
    std::printf("model heap: %.2f bytes per source byte overall, worst %.2f (%s)\n",
                static_cast<double>(modelBytes) / (mb * 1e6), worst, worstFile.c_str());
    return 0;
}
