/*
 * Tests the check command in two ways: directly through CheckUnits with captured streams, and
 * through its command line. Units are found in folders, in named files and in list files. Messages
 * are expected as FILE:LINE:COL: error: TEXT on standard output, with a count on the error stream.
 * Exit codes are 0 for clean units, 1 when errors were found and 2 for unreadable input or bad
 * options. The printed output must not change with the number of jobs.
 */
#include "check_command.h"

#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "support/command_run.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace wf::cli {
namespace {

namespace fs = std::filesystem;
using test::TRun;

const char* kClean = "unit Clean; interface implementation end.\n";
// The parameter list of A is never closed, and the tests expect the error at 6:3, the "end" that
// follows.
const char* kBroken = "unit Broken;\ninterface\ntype\n  TA = class\n    procedure A(;\n  "
                      "end;\nimplementation\nend.\n";
// A comment between the members of a class is a hint of the parser.
const char* kHinted = "unit Hinted; interface type TA = class\n  procedure A;\n"
                      "  [Attr] // irregular\n  procedure B; end; implementation end.\n";

// A folder of units for one test, removed afterwards.
struct TTree {
    test::TTempFolder folder{"check"};
    fs::path root = folder.Path();
    TTree() {
        // The Pascal explorer is registered before any check runs in this tree.
        RegisterPascalExplorer();
        fs::create_directories(root / "sub");
    }
    std::string Add(const std::string& name, const std::string& text) {
        return folder.Write(name, text);
    }
};

// Capture hands the check two streams and returns its exit code with what each stream received.
TRun Check(TCheckRequest request) {
    return test::Capture(
        [&](std::ostream& out, std::ostream& err) { return CheckUnits(request, out, err); });
}

TEST(CheckCommand, FolderIsSearchedForUnitsAndMessagesCarryTheirPosition) {
    TTree tree;
    tree.Add("Clean.pas", kClean);
    const std::string broken = tree.Add("sub/Broken.pp", kBroken);
    // notes.txt is skipped while Broken.pp is counted, so two files are checked.
    tree.Add("notes.txt", kBroken); // not a Pascal extension
    TRun run = Check({{tree.root.string()}});
    EXPECT_EQ(run.Code, 1);
    ASSERT_FALSE(run.Out.empty());
    std::istringstream lines(run.Out);
    const std::regex line(R"((.+):(\d+):(\d+): error: (.+))");
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(l, m, line)) << l;
        EXPECT_EQ(m[1], broken);
        EXPECT_EQ(m[2], "6") << l;
        EXPECT_EQ(m[3], "3") << l;
        // The position is already in the prefix, so the message text must not repeat the line.
        EXPECT_EQ(m[4].str().find(" in line "), std::string::npos) << l;
    }
    EXPECT_NE(run.Err.find("2 files checked: "), std::string::npos) << run.Err;
}

TEST(CheckCommand, SeverityChoosesWhatIsPrinted) {
    TTree tree;
    const std::string hinted = tree.Add("Hinted.pas", kHinted);
    const std::string broken = tree.Add("Broken.pas", kBroken);
    struct {
        uint8_t severity;
        bool hintShown;
    } cases[] = {{0, false}, {1, false}, {2, true}};
    for (const auto& c : cases) {
        TCheckRequest request{{hinted, broken}};
        request.ShownSeverity = c.severity;
        TRun run = Check(request);
        EXPECT_EQ(run.Code, 1);
        EXPECT_EQ(run.Out.find(hinted + ":") != std::string::npos, c.hintShown) << run.Out;
        EXPECT_NE(run.Out.find(broken + ":6:"), std::string::npos);
    }
}

TEST(CheckCommand, CleanUnitsExitZeroAndUnreadableNamesExitTwo) {
    TTree tree;
    const std::string clean = tree.Add("Clean.pas", kClean);
    EXPECT_EQ(Check({{clean}}).Code, 0);
    // The eight bytes include the trailing NUL, and that NUL is what makes the file not Pascal
    // text.
    const std::string binary = tree.Add("Binary.pas", std::string("unit B;\0", 8));
    // Unreadable names give code 2 even though the readable clean unit passes; only that unit is
    // counted as checked.
    TRun run = Check({{(tree.root / "Missing.pas").string(), binary, clean}});
    EXPECT_EQ(run.Code, 2);
    EXPECT_NE(run.Err.find("cannot read " + (tree.root / "Missing.pas").string()),
              std::string::npos);
    EXPECT_NE(run.Err.find("Binary.pas is not Pascal text"), std::string::npos);
    EXPECT_NE(run.Err.find("1 file checked"), std::string::npos) << run.Err;
    // No files and a list file that does not exist give code 2.
    EXPECT_EQ(Check({{}, (tree.root / "no-list").string()}).Code, 2);
}

// A list names files and folders; many threads print exactly what one thread prints.
TEST(CheckCommand, OutputDoesNotDependOnTheNumberOfJobs) {
    TTree tree;
    std::string list;
    for (int i = 0; i < 60; ++i) {
        const char* text = i % 3 == 0 ? kBroken : i % 3 == 1 ? kHinted : kClean;
        list += tree.Add("U" + std::to_string(i) + ".pas", text) + "\n";
    }
    tree.Add("sub/Deep.pas", kBroken);
    // The blank line in the list is skipped. The sub folder adds Deep.pas, so 60 plus 1 gives 61
    // files.
    list += "\n" + (tree.root / "sub").string() + "\n";
    const std::string listFile = tree.Add("units.txt", list);
    TCheckRequest request{{}, listFile, 2, 1};
    TRun one = Check(request);
    EXPECT_EQ(one.Code, 1);
    EXPECT_NE(one.Err.find("61 files checked"), std::string::npos) << one.Err;
    EXPECT_NE(one.Out.find("sub/Deep.pas:6:"), std::string::npos);
    for (unsigned jobs : {2u, 5u}) {
        request.Jobs = jobs;
        // Equal output for every job count means results are printed in a fixed order, whatever
        // order the threads finish in.
        EXPECT_EQ(Check(request).Out, one.Out) << jobs << " jobs";
    }
}

TEST(CheckCommand, CommandLineTakesItsOptions) {
    TTree tree;
    const std::string broken = tree.Add("Broken.pas", kBroken);
    struct {
        std::vector<std::string> args;
        int code;
    } cases[] = {{{"check", "-j", "2", "--severity", "error", broken}, 1},
                 {{"check", "--severity", "loud", broken}, 2},
                 {{"check", "-j", "0", broken}, 2},
                 {{"check"}, 2}};
    for (auto& c : cases)
        EXPECT_EQ(test::RunCommandLine(AddCheckCommand, c.args).Code, c.code) << c.args.back();
}

} // namespace
} // namespace wf::cli
