#include "explore_command.h"
#include "explorer/explorer_options.h"
#include "outline_command.h"
#include "settings/rook_options.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace wf::cli {
namespace {

const std::string kSample = std::string(WF_SAMPLES_DIR) + "/Inventory/Inventory.Items.pas";

struct TRun {
    int code;
    std::string out, err;
};

TRun Explore(TExploreArgs args) {
    TRookOptions options;
    TExplorerFormState state;
    TSearchBarOptions search;
    std::ostringstream out, err;
    int code = ExploreFile(args, options, state, search, out, err);
    return {code, out.str(), err.str()};
}

std::string WriteFile(const std::string& name, const std::string& text) {
    std::string path = ::testing::TempDir() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(ExploreCommand, TreeAndMembersForPeople) {
    TExploreArgs args;
    args.File = kSample;
    args.Mode = "code";
    args.Members = "TItem";
    TRun r = Explore(args);
    ASSERT_EQ(r.code, 0) << r.err;
    // Kinds read as a Delphi developer says them, with no keyword twice, positions as line:col.
    EXPECT_NE(r.out.find("> TItem"), std::string::npos);
    EXPECT_NE(r.out.find("Members of TItem"), std::string::npos);
    EXPECT_NE(r.out.find("public property     Name: string read FName write SetName"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("38:5"), std::string::npos);
    EXPECT_EQ(r.out.find("property property"), std::string::npos);
    EXPECT_EQ(r.out.find("\x1b["), std::string::npos); // no colour unless asked
}

TEST(ExploreCommand, AtSelectsTheItemUnderThePosition) {
    TExploreArgs args;
    args.File = kSample;
    args.At = "84:5"; // inside TItem.SetName
    TRun r = Explore(args);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("> 32:5"), std::string::npos) << r.out;

    args.Json = true;
    r = Explore(args);
    auto j = nlohmann::json::parse(r.out);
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
        EXPECT_EQ(r.code, c.code) << c.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    // An empty file still gets its module node.
    TExploreArgs args;
    args.File = WriteFile("empty.pas", "");
    TRun r = Explore(args);
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("Module"), std::string::npos);
}

TEST(OutlineCommand, JsonGrowsLinearlyWithNesting) {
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
    const double small = size(200), large = size(1600);
    EXPECT_LT(large / small, 8 * 1.5); // eight times the input, not sixty-four
}

TEST(OutlineCommand, TextFieldsKeepTheFilesLineEnds) {
    const std::string file = WriteFile(
        "guid.pas", "unit G;\ninterface\ntype\n  IA = interface\n    ['{6A1D2A0E-4B7C-4E5F-9B0A-"
                    "1C2D3E4F5A6B}']\n    procedure X;\n  end;\nimplementation\nend.\n");
    std::ostringstream out, err;
    ASSERT_EQ(OutlineFiles({file}, true, out, err), 0);
    EXPECT_EQ(out.str().find("\\r\\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\"IA = interface\\n    ['{"), std::string::npos) << out.str();
}

} // namespace
} // namespace wf::cli
