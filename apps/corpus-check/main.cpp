// corpus-check: parses every Pascal file of a corpus and reports how the parser fared: files
// parsed, files with at least one error message, and the most frequent error messages, for the
// files in Delphi mode and for all files. Exits 1 when a parse throws (which must never happen).
#include "check_common.h"
#include "common/folder_files.h"
#include "common/text.h"
#include "common/text_loading.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "host/ordered_runner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

using namespace wf;

namespace {

// Totals for one group of files. `messages` counts error keys over all files in the group, and
// `errorFiles` lists the files that had an error, in the order they were merged.
struct Tally {
    int files = 0;
    int withErrors = 0;
    size_t bytes = 0;
    std::map<std::string, int> messages;
    std::vector<std::string> errorFiles;
};

void Collect(const std::string& source, std::vector<std::string>& paths) {
    namespace fs = std::filesystem;
    // A folder adds its unit files. Any other argument is read as a list of paths with one path
    // per line, where blank lines are skipped and a file that cannot be opened adds nothing.
    if (fs::is_directory(source)) {
        TFolderFiles found = FilesBelow(source, check::IsUnitFile);
        for (const std::string& e : found.Errors)
            std::fprintf(stderr, "corpus-check: %s\n", e.c_str());
        paths.insert(paths.end(), found.Files.begin(), found.Files.end());
    } else {
        std::ifstream in(source);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) paths.push_back(line);
    }
}

// Groups messages by their text without the position.
std::string MessageKey(const std::string& text) {
    static const std::regex position(" in line [0-9]+ col [0-9]+$");
    return std::regex_replace(text, position, "");
}

void Print(const char* title, const Tally& t, bool listFiles) {
    // The percentage is guarded so that an empty group prints 0.0 instead of dividing by zero.
    std::printf("%s: %d files (%.1f MB), %d with errors (%.1f%%)\n", title, t.files,
                static_cast<double>(t.bytes) / 1e6, t.withErrors,
                t.files ? 100.0 * t.withErrors / t.files : 0.0);
    std::vector<std::pair<int, std::string>> top;
    for (auto& [text, count] : t.messages) top.push_back({count, text});
    // Entries are sorted by count only, highest first, and at most five are printed.
    std::sort(top.begin(), top.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < top.size() && i < 5; ++i)
        std::printf("  %6d  %s\n", top[i].first, top[i].second.c_str());
    if (listFiles)
        for (auto& f : t.errorFiles) std::printf("    %s\n", f.c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: corpus-check [--list-files] [-j N] LIST-OR-FOLDER...\n");
        return 2;
    }
    // Only the parser is registered, because this checker parses but never edits.
    RegisterPascalExplorer();
    bool listFiles = false;
    unsigned jobs = DefaultJobCount();
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--list-files")
            listFiles = true;
        else if (a == "-j" && i + 1 < argc && std::atoi(argv[i + 1]) > 0)
            jobs = unsigned(std::atoi(argv[++i]));
        else
            Collect(a, paths);
    }
    // Sorting and removing duplicates means a path named both in a list and under a folder is
    // parsed once. It also makes the report independent of the order of the arguments.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    // A file counts as Delphi mode when "{$mode delphi", in any letter case and with any
    // whitespace before "delphi", appears anywhere in its text.
    const std::regex delphiMode(R"(\{\$mode\s+delphi)", std::regex::icase);
    Tally all, delphi;
    int thrown = 0;
    // Timing starts after collection, so it measures loading and parsing only.
    auto start = std::chrono::steady_clock::now();
    // One parse's findings, made on a worker thread and tallied in the order of the files.
    struct TParse {
        bool read = false, isDelphi = false;
        size_t bytes = 0;
        int errors = 0;
        std::vector<std::string> keys;
        std::string exception;
    };
    RunOrdered<TParse>(
        paths.size(), jobs,
        [&](size_t i) {
            TParse p;
            LoadResult loaded = LoadTextFile(paths[i]);
            // An unreadable file returns with `read` false, and the merge then leaves it out of
            // every count.
            if (!loaded.decoded) return p;
            p.read = true;
            const std::string& text = loaded.decoded->text;
            p.bytes = text.size();
            p.isDelphi = std::regex_search(text, delphiMode);
            // An exception is kept as text so the merge can report it on the calling thread. In
            // that case the file's error counts are dropped.
            try {
                TDelphiModuleExplorer explorer;
                explorer.Explore(nullptr, false, text);
                for (const auto& m : explorer.Messages().MessageList())
                    if (m.Severity == 0) {
                        ++p.errors;
                        p.keys.push_back(MessageKey(m.Text));
                    }
            } catch (const std::exception& e) {
                p.exception = e.what();
            }
            return p;
        },
        [&](size_t i, TParse& p) {
            if (!p.read) return;
            if (!p.exception.empty()) {
                std::fprintf(stderr, "corpus-check: %s: exception escaped: %s\n", paths[i].c_str(),
                             p.exception.c_str());
                ++thrown;
                return;
            }
            // Every parsed file goes into `all`. A Delphi-mode file goes into `delphi` as well,
            // and the null entry skips that second tally for other files.
            for (Tally* t : {&all, p.isDelphi ? &delphi : nullptr}) {
                if (!t) continue;
                ++t->files;
                t->bytes += p.bytes;
                if (p.errors) {
                    ++t->withErrors;
                    t->errorFiles.push_back(paths[i]);
                }
                for (auto& k : p.keys) ++t->messages[k];
            }
        });
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Print("Delphi-mode files", delphi, listFiles);
    Print("All files", all, false);
    std::printf("parsed in %.2f s; exceptions escaped: %d\n", seconds, thrown);
    // The exit code depends only on escaped exceptions, not on parse errors.
    return thrown ? 1 : 0;
}
