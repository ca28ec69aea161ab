#include "deps_command.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace wf::cli {
namespace {

const std::string kSampleProject = std::string(WF_SAMPLES_DIR) + "/Inventory/Inventory.dpr";

TEST(DepsCommand, SampleProjectHasOneCycle) {
    DepsOptions o;
    o.root = kSampleProject;
    std::ostringstream out, err;
    EXPECT_EQ(RunDeps(o, out, err), 0);
    const std::string text = out.str();
    EXPECT_NE(text.find("Units: 8 - Not found: 3 - Errors: 0"), std::string::npos) << text;
    EXPECT_NE(text.find("Units in cycles: 2\n  Inventory.Items, Inventory.Pricing"),
              std::string::npos)
        << text;
    o.failOnCycles = true;
    std::ostringstream out2, err2;
    EXPECT_EQ(RunDeps(o, out2, err2), 1);
}

TEST(DepsCommand, ReportsAreWrittenAndUnitDetailsPrinted) {
    auto dir = std::filesystem::temp_directory_path() / "wf_deps_command_test";
    std::filesystem::create_directories(dir);
    DepsOptions o;
    o.root = kSampleProject;
    o.cyclesReport = (dir / "cycles.txt").string();
    o.dsmHtml = (dir / "dsm.html").string();
    o.unit = "Inventory.Pricing";
    std::ostringstream out, err;
    ASSERT_EQ(RunDeps(o, out, err), 0) << err.str();
    std::ifstream page(o.dsmHtml);
    std::string html((std::istreambuf_iterator<char>(page)), {});
    EXPECT_NE(html.find("<title>Inventory: Units in cycles</title>"), std::string::npos);
    std::ifstream cycles(o.cyclesReport);
    std::string report((std::istreambuf_iterator<char>(cycles)), {});
    EXPECT_NE(report.find("Inventory.Items"), std::string::npos) << report;
    EXPECT_TRUE(std::filesystem::file_size(o.dsmHtml) > 0);
    EXPECT_NE(out.str().find("Inventory.Items"), std::string::npos); // Pricing uses Items
    std::filesystem::remove_all(dir);
}

TEST(DepsCommand, RefusesToWriteAReportOverASourceOfTheAnalysis) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "wf_deps_report_over_source";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(fs::path(kSampleProject).parent_path(), dir / "src", fs::copy_options::recursive);
    fs::create_symlink(dir / "src" / "Inventory.Items.pas", dir / "link.pas");
    const std::string root = (dir / "src" / "Inventory.dpr").string();
    struct Case {
        std::string DepsOptions::*option;
        std::string file;
        std::string message;
    };
    const Case cases[] = {
        {&DepsOptions::cyclesReport, root, "is an input of the analysis"},
        {&DepsOptions::dsmHtml, (dir / "src" / ".." / "src" / "Inventory.Items.pas").string(),
         "is the source of unit Inventory.Items"},
        {&DepsOptions::usesReport, (dir / "link.pas").string(),
         "is the source of unit Inventory.Items"},
        {&DepsOptions::ldp, (dir / "src" / "Inventory.Storage.pas").string(), "Inventory.Storage"},
    };
    for (const Case& c : cases) {
        DepsOptions o;
        o.root = root;
        o.*c.option = c.file;
        o.cyclesReport = o.cyclesReport.empty() ? (dir / "cycles.txt").string() : o.cyclesReport;
        std::ostringstream out, err;
        EXPECT_EQ(RunDeps(o, out, err), 1) << c.file;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_FALSE(fs::exists(dir / "cycles.txt")) << "no report at all is written";
        for (const char* name : {"Inventory.dpr", "Inventory.Items.pas", "Inventory.Storage.pas"})
            EXPECT_EQ(fs::file_size(dir / "src" / name),
                      fs::file_size(fs::path(kSampleProject).parent_path() / name))
                << name;
    }
    fs::remove_all(dir);
}

TEST(DepsCommand, MissingRootIsAFailureWithAMessage) {
    DepsOptions o;
    o.root = "/nonexistent/App.dpr";
    std::ostringstream out, err;
    EXPECT_EQ(RunDeps(o, out, err), decIncomplete);
    EXPECT_FALSE((out.str() + err.str()).empty());
}

// A folder of source files that is removed again.
class DepsFolder {
public:
    DepsFolder() {
        dir_ = std::filesystem::temp_directory_path() /
               ("wf_deps_cli_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~DepsFolder() { std::filesystem::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& text) {
        auto p = dir_ / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

private:
    std::filesystem::path dir_;
};

std::string Unit(const std::string& name) {
    return "unit " + name + ";\ninterface\nimplementation\nend.\n";
}

struct DepsRun {
    int code;
    std::string out, err;
};

DepsRun RunCommand(const DepsOptions& o) {
    std::ostringstream out, err;
    int code = RunDeps(o, out, err);
    return {code, out.str(), err.str()};
}

// A gate in a pipeline must not pass when the analysis did not happen as asked.
TEST(DepsCommand, ExitStatusTellsAnIncompleteAnalysis) {
    DepsFolder f;
    f.Write("A.pas", Unit("A"));
    struct Case {
        const char* root;
        const char* compiler;
        int code;
    };
    const Case cases[] = {
        // {$IF} closed by {$ENDIF}, as current code writes it: fine with the default compiler.
        {"program App;\n{$IF CompilerVersion >= 20}uses A;{$ENDIF}\nbegin end.\n", "", decOk},
        // ... but not with one that wants {$IFEND}: the rest of the file was read as inactive.
        {"program App;\n{$IF CompilerVersion >= 18}uses A;{$ENDIF}\nbegin end.\n", "2007",
         decIncomplete},
        {"program App;\n{$ELSE}\nuses A;\nbegin end.\n", "", decIncomplete},
        {"program App;\n{$IFDEF}uses A;{$ENDIF}\nbegin end.\n", "", decIncomplete},
    };
    for (const auto& c : cases) {
        DepsOptions o;
        o.root = f.Write("App.dpr", c.root);
        o.compiler = c.compiler;
        o.failOnCycles = true;
        DepsRun r = RunCommand(o);
        EXPECT_EQ(r.code, c.code) << c.root << r.out << r.err;
        if (c.code == decOk) {
            EXPECT_NE(r.out.find("Units: 2 - Not found: 0 - Errors: 0"), std::string::npos)
                << r.out;
        }
        if (c.code == decIncomplete) {
            EXPECT_NE(r.err.find("conditional compilation failed in 1 unit"), std::string::npos)
                << r.err;
        }
    }
}

TEST(DepsCommand, NotFoundOnePerLineAndSearchPathErrorsUnderTheirOwnHeading) {
    DepsFolder f;
    DepsOptions o;
    o.root = f.Write("App.dpr", "program App;\nuses Zeta, Alpha, Sub;\nbegin end.\n");
    f.Write("lib/deep/Sub.pas", Unit("Sub"));
    o.searchPath = f.Path("nowhere") + ";" + f.Path("lib") + "/**";
    o.searchPathSet = true;
    DepsRun r = RunCommand(o);
    EXPECT_EQ(r.code, decOk) << r.err;
    EXPECT_NE(r.out.find("Units: 4 - Not found: 2 - Errors: 0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Not found:\n  Alpha\n  Zeta\n"), std::string::npos) << r.out;
    EXPECT_NE(
        r.out.find("Search path:\n  Search path folder \"" + f.Path("nowhere") + "\" not found.\n"),
        std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("Errors in"), std::string::npos) << r.out;
}

TEST(DepsCommand, ExpressionsAndSwitchesFromTheCommandLine) {
    DepsFolder f;
    f.Write("A.pas", Unit("A"));
    f.Write("B.pas", Unit("B"));
    DepsOptions o;
    o.root = f.Write("App.dpr", "program App;\n{$IF SizeOf(Pointer) = 8}uses A;{$IFEND}\n"
                                "{$IFOPT R+}uses B;{$ENDIF}\nbegin end.\n");
    EXPECT_NE(RunCommand(o).out.find("Units: 1 -"), std::string::npos);
    o.ifTrue = {"SizeOf(Pointer) = 8"};
    o.switches = {"R+"};
    DepsRun r = RunCommand(o);
    EXPECT_EQ(r.code, decOk) << r.err;
    EXPECT_NE(r.out.find("Units: 3 -"), std::string::npos) << r.out;

    for (const char* bad : {"R*", "A3", "RR+", "1+"}) {
        o.switches = {bad};
        EXPECT_THROW(RunCommand(o), CLI::ValidationError) << bad;
    }
    o.switches.clear();
    o.compiler = "Sidney";
    try {
        RunCommand(o);
        ADD_FAILURE() << "an unknown compiler was accepted";
    } catch (const CLI::ValidationError& e) {
        EXPECT_NE(std::string(e.what()).find("XE7, XE8, Seattle"), std::string::npos) << e.what();
    }
    o.compiler = "Sydney";
    EXPECT_EQ(RunCommand(o).code, decOk);
}

TEST(DepsCommand, DsmWithoutANameBeforeTheRootTakesTheRoot) {
    CLI::App app;
    int code = -1;
    AddDepsCommand(app, code);
    EXPECT_NO_THROW(app.parse("deps --dsm " + kSampleProject, false));
    EXPECT_EQ(code, decOk);
}

} // namespace
} // namespace wf::cli
