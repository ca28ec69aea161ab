/*
 * CorpusPaths supplies the paths, and LoadCorpus reads each one with LoadTextFile, keeping only
 * files that decoded, so the corpus can be shorter than the path list. TotalBytes and Seconds give
 * the sizes and timings the benchmarks report against.
 */
#pragma once
// Loads a corpus of source files for the benchmark programs: from a list file (one path a line,
// as written by the peers' make-lists script) or from every .pas/.pp file under a folder.
#include "common/text_loading.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace wf::bench {

struct SourceFile {
    std::string path;
    std::string text;
};

inline bool IsPascalFile(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    // Lowercased so that .PAS or .Pp count as well; .dpr project files are taken too.
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    return ext == ".pas" || ext == ".pp" || ext == ".dpr";
}

inline std::vector<std::string> CorpusPaths(const std::string& listOrFolder) {
    std::vector<std::string> paths;
    namespace fs = std::filesystem;
    // A folder is walked recursively, skipping subfolders it may not open, and sorted so that
    // every run sees the same order. Anything else is read as a list file with empty lines
    // dropped, and a list that cannot be opened gives no paths.
    if (fs::is_directory(listOrFolder)) {
        for (auto& e : fs::recursive_directory_iterator(
                 listOrFolder, fs::directory_options::skip_permission_denied))
            if (e.is_regular_file() && IsPascalFile(e.path())) paths.push_back(e.path().string());
        std::sort(paths.begin(), paths.end());
    } else {
        std::ifstream in(listOrFolder);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) paths.push_back(line);
    }
    return paths;
}

inline std::vector<SourceFile> LoadCorpus(const std::string& listOrFolder) {
    std::vector<std::string> paths = CorpusPaths(listOrFolder);
    std::vector<SourceFile> files;
    // Sized for every path, though files that fail to decode are left out.
    files.reserve(paths.size());
    for (auto& p : paths) {
        auto r = LoadTextFile(p);
        if (r.decoded) files.push_back({p, std::move(r.decoded->text)});
    }
    return files;
}

// The decoded text size, not the size on disk.
inline size_t TotalBytes(const std::vector<SourceFile>& files) {
    size_t n = 0;
    for (auto& f : files) n += f.text.size();
    return n;
}

inline double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace wf::bench
