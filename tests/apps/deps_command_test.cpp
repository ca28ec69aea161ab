/*
 * Tests the deps command by calling RunDeps with the options it takes. The inputs are a sample
 * project and small projects written to temporary folders. The tests cover the summary counts,
 * cycles and failOnCycles, output that is the same for any job count, and written reports. They
 * also cover refusing a report path that is an input, exit codes for incomplete conditional
 * compilation, and search path errors. Expressions, switches and compiler names come from options.
 * A bad value for these is expected to throw CLI::ValidationError from the run rather than to
 * return a code.
 */
#include "deps_command.h"
#include "support/command_run.h"
#include "support/temp_folder.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace wf::cli {
namespace {

// WF_SAMPLES_DIR must be defined by the build and point at the samples folder.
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
    // The same analysis fails with code 1 only because its cycle is now treated as a failure.
    o.failOnCycles = true;
    std::ostringstream out2, err2;
    EXPECT_EQ(RunDeps(o, out2, err2), 1);
}

TEST(DepsCommand, ThreadsDoNotChangeTheOutput) {
    DepsOptions o;
    o.root = kSampleProject;
    o.unit = "Inventory.Pricing";
    o.jobs = 1;
    std::ostringstream one, oneErr;
    ASSERT_EQ(RunDeps(o, one, oneErr), 0) << oneErr.str();
    // Both output streams must be byte for byte the same as with one job.
    for (unsigned jobs : {2u, 4u}) {
        o.jobs = jobs;
        std::ostringstream out, err;
        EXPECT_EQ(RunDeps(o, out, err), 0) << jobs << " jobs";
        EXPECT_EQ(out.str(), one.str()) << jobs << " jobs";
        EXPECT_EQ(err.str(), oneErr.str()) << jobs << " jobs";
    }
}

TEST(DepsCommand, ReportsAreWrittenAndUnitDetailsPrinted) {
    test::TTempFolder folder("deps-reports");
    const std::filesystem::path dir = folder.Path();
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
    // The details of Inventory.Pricing are expected to name the unit it uses.
    EXPECT_NE(out.str().find("Inventory.Items"), std::string::npos); // Pricing uses Items
}

TEST(DepsCommand, RefusesToWriteAReportOverASourceOfTheAnalysis) {
    namespace fs = std::filesystem;
    test::TTempFolder folder("deps-report-over-source");
    const fs::path dir = folder.Path();
    // The sample is copied so that no write can reach it, and the link gives a second name for
    // Items.
    fs::copy(fs::path(kSampleProject).parent_path(), dir / "src", fs::copy_options::recursive);
    fs::create_symlink(dir / "src" / "Inventory.Items.pas", dir / "link.pas");
    const std::string root = (dir / "src" / "Inventory.dpr").string();
    struct Case {
        std::string DepsOptions::*option;
        std::string file;
        std::string message;
    };
    // A report path can reach an input directly, through "..", or through a symbolic link. It can
    // also name a source file for another report kind. Each of these must be recognised as the
    // input it is.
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
        // Each run also asks for cycles.txt, unless a case already set that report.
        o.cyclesReport = o.cyclesReport.empty() ? (dir / "cycles.txt").string() : o.cyclesReport;
        std::ostringstream out, err;
        EXPECT_EQ(RunDeps(o, out, err), 1) << c.file;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        // The refusal comes before any writing, so the harmless cycles report is not written
        // either.
        EXPECT_FALSE(fs::exists(dir / "cycles.txt")) << "no report at all is written";
        // Equal sizes with the original sample show that no input was overwritten.
        for (const char* name : {"Inventory.dpr", "Inventory.Items.pas", "Inventory.Storage.pas"})
            EXPECT_EQ(fs::file_size(dir / "src" / name),
                      fs::file_size(fs::path(kSampleProject).parent_path() / name))
                << name;
    }
}

TEST(DepsCommand, MissingRootIsAFailureWithAMessage) {
    DepsOptions o;
    o.root = "/nonexistent/App.dpr";
    std::ostringstream out, err;
    EXPECT_EQ(RunDeps(o, out, err), decIncomplete);
    EXPECT_FALSE((out.str() + err.str()).empty());
}

// A folder of source files that is removed again.
using DepsFolder = test::TTempFolder;

std::string Unit(const std::string& name) {
    return "unit " + name + ";\ninterface\nimplementation\nend.\n";
}

using DepsRun = test::TRun;

DepsRun RunCommand(const DepsOptions& o) {
    return test::Capture(
        [&](std::ostream& out, std::ostream& err) { return RunDeps(o, out, err); });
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
        // failOnCycles makes a passing case show both that no cycle was found and that the
        // analysis was complete.
        o.failOnCycles = true;
        DepsRun r = RunCommand(o);
        EXPECT_EQ(r.Code, c.code) << c.root << r.Out << r.Err;
        if (c.code == decOk) {
            // Two units: App and A.
            EXPECT_NE(r.Out.find("Units: 2 - Not found: 0 - Errors: 0"), std::string::npos)
                << r.Out;
        }
        if (c.code == decIncomplete) {
            EXPECT_NE(r.Err.find("conditional compilation failed in 1 unit"), std::string::npos)
                << r.Err;
        }
    }
}

TEST(DepsCommand, NotFoundOnePerLineAndSearchPathErrorsUnderTheirOwnHeading) {
    DepsFolder f;
    DepsOptions o;
    o.root = f.Write("App.dpr", "program App;\nuses Zeta, Alpha, Sub;\nbegin end.\n");
    f.Write("lib/deep/Sub.pas", Unit("Sub"));
    o.searchPath = f.File("nowhere") + ";" + f.File("lib") + "/**";
    o.searchPathSet = true;
    DepsRun r = RunCommand(o);
    EXPECT_EQ(r.Code, decOk) << r.Err;
    // Units not found are counted among the units: App, Sub, Alpha and Zeta give 4, with 2 not
    // found.
    EXPECT_NE(r.Out.find("Units: 4 - Not found: 2 - Errors: 0\n"), std::string::npos) << r.Out;
    // The names are sorted rather than kept in uses order, which listed Zeta first.
    EXPECT_NE(r.Out.find("Not found:\n  Alpha\n  Zeta\n"), std::string::npos) << r.Out;
    EXPECT_NE(
        r.Out.find("Search path:\n  Search path folder \"" + f.File("nowhere") + "\" not found.\n"),
        std::string::npos)
        << r.Out;
    // A missing search path folder has its own heading and adds no "Errors in" section.
    EXPECT_EQ(r.Out.find("Errors in"), std::string::npos) << r.Out;
}

TEST(DepsCommand, ExpressionsAndSwitchesFromTheCommandLine) {
    DepsFolder f;
    f.Write("A.pas", Unit("A"));
    f.Write("B.pas", Unit("B"));
    DepsOptions o;
    o.root = f.Write("App.dpr", "program App;\n{$IF SizeOf(Pointer) = 8}uses A;{$IFEND}\n"
                                "{$IFOPT R+}uses B;{$ENDIF}\nbegin end.\n");
    // By default neither condition holds, so only App is counted.
    EXPECT_NE(RunCommand(o).Out.find("Units: 1 -"), std::string::npos);
    o.ifTrue = {"SizeOf(Pointer) = 8"};
    o.switches = {"R+"};
    DepsRun r = RunCommand(o);
    EXPECT_EQ(r.Code, decOk) << r.Err;
    // The expression in ifTrue and the switch R+ make both conditions hold, which adds A and B for
    // 3 units.
    EXPECT_NE(r.Out.find("Units: 3 -"), std::string::npos) << r.Out;

    // Each switch must be one letter followed by + or -, and each of these breaks that rule.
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
        // The error lists the known compiler names, and the check looks for part of that list.
        EXPECT_NE(std::string(e.what()).find("XE7, XE8, Seattle"), std::string::npos) << e.what();
    }
    o.compiler = "Sydney";
    EXPECT_EQ(RunCommand(o).Code, decOk);
}

// The project path after --dsm must be taken as the root rather than as the name of the DSM page.
TEST(DepsCommand, DsmWithoutANameBeforeTheRootTakesTheRoot) {
    CLI::App app;
    int code = -1;
    AddDepsCommand(app, code);
    // The second argument tells parse that the string holds no program name.
    EXPECT_NO_THROW(app.parse("deps --dsm " + kSampleProject, false));
    EXPECT_EQ(code, decOk);
}

} // namespace
} // namespace wf::cli
