/*
 * Runs the explore and outline commands in process and checks their output and exit codes. The
 * explore cases cover the readable tree and member list, selection by position in text and in
 * JSON, and the refusal of bad options and bad files. The outline cases check that JSON size grows
 * linearly with nesting and that declaration texts keep the file's line ends.
 */
#include "explore_command.h"
#include "explorer/explorer_options.h"
#include "outline_command.h"
#include "settings/rook_options.h"
#include "support/command_run.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace wf::cli {
namespace {

// Several tests pin positions and line numbers in this sample, so editing it changes what they
// expect.
const std::string kSample = std::string(WF_SAMPLES_DIR) + "/Inventory/Inventory.Items.pas";

using test::TRun;

// Every call builds fresh options, form state and search settings, so nothing one run sets carries
// over into the next.
TRun Explore(TExploreArgs args) {
    TRookOptions options;
    TExplorerFormState state;
    TSearchBarOptions search;
    return test::Capture([&](std::ostream& out, std::ostream& err) {
        return ExploreFile(args, options, state, search, out, err);
    });
}

// The files these tests write, in one folder for the whole run.
std::string WriteFile(const std::string& name, const std::string& text) {
    // A function-local static: the folder is created on first use and shared by every later call
    // in the run.
    static test::TTempFolder folder("explore");
    return folder.Write(name, text);
}

TEST(ExploreCommand, TreeAndMembersForPeople) {
    TExploreArgs args;
    args.File = kSample;
    args.Mode = "code";
    args.Members = "TItem";
    TRun r = Explore(args);
    ASSERT_EQ(r.Code, 0) << r.Err;
    // Kinds read as a Delphi developer says them, with no keyword twice, positions as line:col.
    EXPECT_NE(r.Out.find("> TItem"), std::string::npos);
    EXPECT_NE(r.Out.find("Members of TItem"), std::string::npos);
    EXPECT_NE(r.Out.find("public property     Name: string read FName write SetName"),
              std::string::npos)
        << r.Out;
    EXPECT_NE(r.Out.find("38:5"), std::string::npos);
    EXPECT_EQ(r.Out.find("property property"), std::string::npos);
    EXPECT_EQ(r.Out.find("\x1b["), std::string::npos); // no colour unless asked
}

TEST(ExploreCommand, AtSelectsTheItemUnderThePosition) {
    TExploreArgs args;
    args.File = kSample;
    args.At = "84:5"; // inside TItem.SetName
    TRun r = Explore(args);
    ASSERT_EQ(r.Code, 0) << r.Err;
    // The text form marks the selected row with '>' and that row's start position, which is not
    // the position asked for.
    EXPECT_NE(r.Out.find("> 32:5"), std::string::npos) << r.Out;

    args.Json = true;
    r = Explore(args);
    auto j = nlohmann::json::parse(r.Out);
    EXPECT_EQ(j["members"]["rows"][int(j["members"]["selectedRow"])]["name"], "SetName");
}

TEST(ExploreCommand, BadOptionsAndBadFiles) {
    struct Case {
        std::string file, mode, kinds, at, members;
        int code;
        const char* err;
    } cases[] = {
        {kSample, "tree", "", "", "", 2, "--mode must be"},
        {kSample, "", "widgets", "", "", 2, "unknown member kind \"widgets\""},
        {kSample, "", "", "12", "", 2, "--at expects LINE:COL"},
        {kSample, "", "", "", "TNoSuch", 1, "no node \"TNoSuch\""},
        {WriteFile("binary.pas", std::string("unit\0\x01\x02", 7)), "", "", "", "", 1,
         "is not Pascal text: it holds NUL bytes"},
        {WriteFile("notes.txt", "unit N; end."), "", "", "", "", 1,
         "notes.txt is not a Delphi source file (wayfinder takes the extensions pas;pp;"},
    };
    for (const Case& c : cases) {
        TExploreArgs args;
        args.File = c.file;
        args.Mode = c.mode;
        args.Kinds = c.kinds;
        args.At = c.at;
        args.Members = c.members;
        TRun r = Explore(args);
        // Option errors are expected to exit 2 and file or lookup errors to exit 1, each with its
        // reason on the error stream.
        EXPECT_EQ(r.Code, c.code) << c.err;
        EXPECT_NE(r.Err.find(c.err), std::string::npos) << r.Err;
    }
    // An empty file still gets its module node.
    TExploreArgs args;
    args.File = WriteFile("empty.pas", "");
    TRun r = Explore(args);
    EXPECT_EQ(r.Code, 0);
    EXPECT_NE(r.Out.find("Module"), std::string::npos);
}

TEST(OutlineCommand, JsonGrowsLinearlyWithNesting) {
    // Every header comes before every body, so each procedure is nested inside the one before it,
    // depth levels deep.
    auto unit = [](int depth) {
        std::string text = "unit Deep;\ninterface\nimplementation\n";
        for (int i = 0; i < depth; ++i) text += "procedure P" + std::to_string(i) + ";\n";
        for (int i = 0; i < depth; ++i) text += "begin\nend;\n";
        return text + "end.\n";
    };
    auto size = [&](int depth) {
        std::ostringstream out, err;
        EXPECT_EQ(OutlineFiles({WriteFile("deep.pas", unit(depth))}, true, out, err), 0);
        EXPECT_TRUE(nlohmann::json::accept(out.str()));
        return double(out.str().size());
    };
    // The depths differ eightfold, so output that grew with the square of the nesting would be
    // about 64 times larger, far past the 12 allowed.
    const double small = size(200), large = size(1600);
    EXPECT_LT(large / small, 8 * 1.5); // eight times the input, not sixty-four
}

TEST(OutlineCommand, TextFieldsKeepTheFilesLineEnds) {
    const std::string file = WriteFile(
        "guid.pas", "unit G;\ninterface\ntype\n  IA = interface\n    ['{6A1D2A0E-4B7C-4E5F-9B0A-"
                    "1C2D3E4F5A6B}']\n    procedure X;\n  end;\nimplementation\nend.\n");
    std::ostringstream out, err;
    ASSERT_EQ(OutlineFiles({file}, true, out, err), 0);
    // The file uses LF alone, so an escaped CR LF here would be line ends the output added itself.
    EXPECT_EQ(out.str().find("\\r\\n"), std::string::npos) << out.str();
    // The declaration's text keeps the LF and the indentation between the heading and the GUID
    // line.
    EXPECT_NE(out.str().find("\"IA = interface\\n    ['{"), std::string::npos) << out.str();
}

} // namespace
} // namespace wf::cli
