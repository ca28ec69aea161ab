// Pascal tokenizer throughput over real code, all files in one process, number reporting and
// comment tracking on. Prints the best of several rounds.
#include "bench_corpus.h"
#include "engine/tokens/pascal_tokenizer.h"

#include <cstdio>

using namespace wf;

int main(int argc, char** argv) {
    std::string source = argc > 1 ? argv[1] : "/usr/share/fpcsrc/3.2.2";
    int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    auto files = bench::LoadCorpus(source);
    if (files.empty()) {
        std::fprintf(stderr, "tokenizer_bench: no Pascal files in %s\n", source.c_str());
        return 1;
    }
    // Sizes are in decimal megabytes (1e6 bytes), used both for the printed size and for the MB/s
    // rate.
    const double mb = static_cast<double>(bench::TotalBytes(files)) / 1e6;
    double best = 1e9;
    size_t tokens = 0;
    for (int r = 0; r < rounds; ++r) {
        // The count is reset each round, so the printed total is that of the last round alone and
        // not a sum over rounds.
        tokens = 0;
        auto start = std::chrono::steady_clock::now();
        for (auto& f : files) {
            // Each file gets a fresh tokenizer with the same options in every round, so every
            // round does the same work.
            auto t = TPascalTokenizer::CreateFromView(f.text);
            t->ReportNumbers = true;
            t->TrackComments = true;
            t->AcceptInvalid = true;
            while (t->NextToken() != ttNone) ++tokens;
        }
        // Only the fastest round is kept.
        best = std::min(best, bench::Seconds(start));
    }
    std::printf("tokenizer: %zu files, %.1f MB, %zu tokens, best of %d: %.3f s, %.0f MB/s\n",
                files.size(), mb, tokens, rounds, best, mb / best);
    return 0;
}
