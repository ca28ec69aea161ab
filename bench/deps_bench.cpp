// Times the unit dependency analysis of the Lazarus IDE program (lazarus-src-2.2) with the Free
// Pascal sources (fpc-source-3.2.2) on its search path, including the global cycle search.
// Usage: deps_bench [LAZARUS_DIR [FPC_SOURCE_DIR [RUNS]]]
#include "analysis/dependency_analyzer.h"
#include "bench_corpus.h"

#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace {

// Folders of other targets hold units of the same names as the Linux/x86-64/GTK2 ones.
const std::regex kOtherTargets(
    "/(win|win16|win32|win64|wince|windows|winapi|os2|emx|go32v2|msdos|watcom|netware|netwlibc|"
    "nativent|amiga|amicommon|aros|morphos|atari|macos|darwin|beos|haiku|freebsd|netbsd|openbsd|"
    "dragonfly|solaris|aix|qnx|bsd|android|embedded|gba|nds|wii|palmos|symbian|java|jvm|i8086|"
    "i386|arm|aarch64|avr|m68k|mips|mipsel|powerpc|powerpc64|sparc|sparc64|riscv32|riscv64|"
    "xtensa|z80|cocoa|carbon|qt|qt5|qt6|gtk|gtk1|gtk3|fpgui|mui|customdrawn|nogui|examples|"
    "example|tests|test|demo|demos|fpmake_proc|univint|osx|ios)(/|$)");

// Collects, once each and in name order, every folder below root that directly holds .pas, .pp or
// .inc files, unless its path names another target, a test or an example. A missing root leaves
// the iterator at its end, so nothing is added.
void AddSourceFolders(const std::string& root, std::vector<std::string>& out) {
    std::set<std::string> folders;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // increment(ec) reports an error instead of throwing; the walk ends at the first one and
        // keeps what it found.
        if (ec) break;
        if (!it->is_regular_file()) continue;
        std::string ext = it->path().extension().string();
        // Compared case-sensitively, unlike IsPascalFile, so .PAS files are not counted.
        if (ext != ".pas" && ext != ".pp" && ext != ".inc") continue;
        std::string folder = it->path().parent_path().string();
        if (!std::regex_search(folder, kOtherTargets)) folders.insert(folder);
    }
    out.insert(out.end(), folders.begin(), folders.end());
}

} // namespace

int main(int argc, char** argv) {
    const std::string laz = argc > 1 ? argv[1] : "/usr/lib/lazarus/2.2.6";
    const std::string fpc = argc > 2 ? argv[2] : "/usr/share/fpcsrc/3.2.2";
    // A RUNS of 0, or text that is not a number, skips the loop and leaves best at 1e9 and the
    // counts at zero.
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    const std::string root = laz + "/ide/lazarus.pp";
    if (!fs::exists(root)) {
        std::fprintf(stderr, "deps_bench: %s missing (apt-get install lazarus-src-2.2)\n",
                     root.c_str());
        return 1;
    }

    std::vector<std::string> folders;
    AddSourceFolders(laz + "/ide", folders);
    // Listed before the /lcl walk so it comes ahead of those folders in searchPath; that walk can
    // add it again, since each call removes duplicates only within itself.
    folders.push_back(laz + "/lcl/interfaces/gtk2");
    for (const char* sub :
         {"/lcl", "/components", "/packager", "/designer", "/debugger", "/converter"})
        AddSourceFolders(laz + sub, folders);
    // Named ahead of the full /rtl and /packages walks, which can add them again later in the
    // path.
    for (const char* sub : {"/rtl/linux/x86_64", "/rtl/linux", "/rtl/x86_64", "/rtl/unix",
                            "/rtl/inc", "/rtl/objpas", "/packages/gtk2/src/gtk+/gtk"})
        folders.push_back(fpc + sub);
    AddSourceFolders(fpc + "/rtl", folders);
    AddSourceFolders(fpc + "/packages", folders);
    std::string searchPath;
    // Each folder ends with ';', so folders a and b give "a;b;".
    for (const auto& f : folders) searchPath += f + ";";

    // best starts high so the first run always replaces it; bestCycles is the cycle-search time of
    // that same fastest run.
    double best = 1e9, bestCycles = 0;
    size_t units = 0, inCycles = 0;
    int notFound = 0, errors = 0;
    for (int run = 0; run < runs; ++run) {
        // A new analyzer for each run, so no run starts from another's parsed units.
        wf::TUnitDependencyAnalyzer analyzer;
        analyzer.Project().SetRootFile(root);
        analyzer.Project().SetSearchPath(searchPath);
        analyzer.Project().Compiler().SetCompilerVersion(wf::dcmpDelphiXE5Win32);
        analyzer.Project().Compiler().SetDefines(
            "FPC;UNIX;LINUX;CPU64;CPUX86_64;CPUAMD64;FPC_HAS_FEATURE_THREADING;ENDIAN_LITTLE;"
            "LCL;LCLGTK2;GTK2;HASX11");
        auto start = std::chrono::steady_clock::now();
        analyzer.Analyze();
        // bestCycles is measured from here to the end of FindCycles and is part of total.
        auto afterAnalysis = std::chrono::steady_clock::now();
        analyzer.FindCycles();
        double total = wf::bench::Seconds(start);
        if (total < best) {
            best = total;
            bestCycles =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - afterAnalysis)
                    .count();
        }
        // These counts come from the last run, not the fastest, and are printed once after the
        // loop.
        units = analyzer.UnitCount();
        notFound = analyzer.NotFoundCount();
        errors = analyzer.ErrorCount();
        inCycles = 0;
        for (const auto& m : analyzer.UnitList())
            if (m->Marks & wf::umInCycle) ++inCycles;
    }
    std::printf("deps_bench: %s with %zu search folders\n", root.c_str(), folders.size());
    std::printf("  units %zu, not found %d, with errors %d, in cycles %zu\n", units, notFound,
                errors, inCycles);
    std::printf("  best of %d: %.3f s (analysis and global cycle search; cycles %.3f s)\n", runs,
                best, bestCycles);
    return 0;
}
