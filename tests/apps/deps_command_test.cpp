#include "deps_command.h"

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
    EXPECT_EQ(RunDeps(o, out, err), 1);
    EXPECT_FALSE((out.str() + err.str()).empty());
}

} // namespace
} // namespace wf::cli
