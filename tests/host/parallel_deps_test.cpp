// The dependency analyzer reading units on several threads: the units, their files, uses and
// errors come out as one thread finds them, while the threads share the folder listings and the
// include files. Run under ThreadSanitizer by `make test-tsan`.
#include "analysis/dependency_analyzer.h"
#include "host/ordered_runner.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace wf {
namespace {

// Everything the analysis found, unit by unit.
std::string Summary(const TUnitDependencyAnalyzer& a) {
    std::string s = a.StatusText() + "\n";
    for (const auto& m : a.UnitList()) {
        s += m->Name + " @ " + m->FileName + "\n  uses";
        for (const auto& n : m->InterfaceUses) s += " " + n;
        s += " |";
        for (const auto& n : m->ImplementationUses) s += " " + n;
        s += "\n";
        for (const auto& e : m->Errors) s += "  ! " + e + "\n";
    }
    for (const auto& e : a.SearchPathErrors()) s += "search path: " + e + "\n";
    return s;
}

std::string Analyze(const std::string& root, const std::string& searchPath, unsigned jobs) {
    TUnitDependencyAnalyzer a;
    a.Project().SetRootFile(root);
    a.Project().SetSearchPath(searchPath);
    if (jobs > 1)
        a.RunOrdered = [jobs](size_t count, const std::function<void(size_t)>& read,
                              const std::function<void(size_t)>& take) {
            RunOrderedSteps(count, jobs, read, take);
        };
    a.Analyze();
    return Summary(a);
}

TEST(ParallelDeps, UnitsReadOnManyThreadsAsOnOne) {
    test::TTempFolder folder("parallel-deps");
    // A tree of units three levels deep across many search folders. Every unit includes the
    // same few files, some of which add units of their own or are missing; some names are spelt
    // in another case on disk, and one unit sits in two folders (the first one wins). The folders
    // of some include files are first listed while units are being read.
    std::string searchPath, uses;
    const int folders = 12, perFolder = 8;
    for (int f = 0; f < folders; ++f) {
        const std::string dir = "lib" + std::to_string(f) + "/";
        searchPath += folder.File("lib" + std::to_string(f)) + ";";
        for (int u = 0; u < perFolder; ++u) {
            const std::string name = "U" + std::to_string(f) + "_" + std::to_string(u);
            auto unit = [&](int df, int du) {
                return "U" + std::to_string((f + df) % folders) + "_" +
                       std::to_string((u + du) % perFolder);
            };
            const std::string next = unit(1, 1) + ", " + unit(2, 3);
            const std::string file = u % 3 == 0 ? "u" + name.substr(1) : name;
            folder.Write(
                dir + file + ".pas",
                "unit " + name + ";\ninterface\n{$I common.inc}{$I Pieces/Piece.inc}\nuses " +
                    next + ", Shared" + (u % 4 == 0 ? ", Missing" + std::to_string(u) : "") +
                    ";\nimplementation\n{$I " + (u % 2 ? "impl.inc" : "absent.inc") + "}\nend.\n");
        }
        folder.Write(dir + "pieces/piece.inc", "{ first read by whichever thread needs it }");
        folder.Write(dir + "Shared.pas", "unit Shared;\ninterface\nuses U" + std::to_string(f) +
                                             "_0;\nimplementation\nend.\n");
        if (f == 0) uses += "U0_0, ";
        uses += "U" + std::to_string(f) + "_" + std::to_string(f % perFolder) + ", ";
    }
    folder.Write("lib0/common.inc", "{$DEFINE COMMON}\n");
    folder.Write("lib3/impl.inc", "uses U5_5, Extra;\n");
    const std::string root =
        folder.Write("App.dpr", "program App;\nuses " + uses + "Shared;\nbegin\nend.\n");
    searchPath += folder.File("nowhere") + ";";

    const std::string expected = Analyze(root, searchPath, 1);
    ASSERT_NE(expected.find("Units: 101 - Not found: 3"), std::string::npos) << expected;
    ASSERT_NE(expected.find("Include file \"absent.inc\" not found."), std::string::npos);
    ASSERT_NE(expected.find("Extra @ \n"), std::string::npos) << "an include adds a unit";
    for (unsigned jobs : {2u, 4u})
        for (int run = 0; run < 3; ++run) EXPECT_EQ(Analyze(root, searchPath, jobs), expected);
}

} // namespace
} // namespace wf
