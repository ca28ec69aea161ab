#include "common/format.h"
#include "common/text_loading.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "outline_command.h"
#include "support/temp_folder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace wf::cli {
namespace {

const std::string kSample = std::string(WF_SAMPLES_DIR) + "/Inventory/Inventory.Items.pas";

// The outline of the sample unit is pinned: a change in the parser's output shows up here.
TEST(OutlineCommand, OutlineOfTheSampleUnit) {
    std::ostringstream out, err;
    ASSERT_EQ(OutlineFiles({kSample}, false, out, err), 0);
    std::string text = out.str();
    text = text.substr(text.find('\n') + 1); // drop the "== path" line
    auto expected = LoadTextFile(std::string(WF_TEST_DATA_DIR) + "/outline/Inventory.Items.txt");
    ASSERT_TRUE(expected.decoded);
    EXPECT_EQ(text, expected.decoded->text);
    EXPECT_EQ(err.str(), "");
}

TEST(OutlineCommand, JsonCarriesItemsLinksAndMessages) {
    std::ostringstream out, err;
    ASSERT_EQ(OutlineFiles({kSample}, true, out, err), 0);
    auto j = nlohmann::json::parse(out.str());
    ASSERT_EQ(j.size(), 1u);
    const auto& module = j[0]["module"];
    EXPECT_EQ(module["name"], "Inventory.Items");
    EXPECT_EQ(module["kind"], "module");
    bool linked = false;
    for (const auto& item : module["children"])
        if (item["kind"] == "methodImpl" && item["name"] == "SetName") {
            linked = true;
            EXPECT_EQ(item["declarationItem"]["name"], "TItem.SetName");
            EXPECT_EQ(item["line"], 80);
        }
    EXPECT_TRUE(linked);
    EXPECT_TRUE(j[0]["messages"].is_array());
}

// Each item's "kind name" and its end (line, column) in the outline's JSON.
std::map<std::string, std::pair<int, int>> ItemEnds(const std::string& path) {
    std::ostringstream out, err;
    EXPECT_EQ(OutlineFiles({path}, true, out, err), 0) << err.str();
    std::map<std::string, std::pair<int, int>> ends;
    const nlohmann::json all = nlohmann::json::parse(out.str());
    std::vector<const nlohmann::json*> pending{&all[0]["module"]};
    while (!pending.empty()) {
        const nlohmann::json& item = *pending.back();
        pending.pop_back();
        ends[item["kind"].get<std::string>() + " " + item["name"].get<std::string>()] = {
            item["endLine"], item["endCol"]};
        for (const auto& c : item["children"]) pending.push_back(&c);
    }
    return ends;
}

TEST(OutlineCommand, ItemsEndOnTheirLastCharacter) {
    // Routines and the module end before their ";" or "." in the model, types and members
    // after theirs, and a section holds whole lines up to the next one.
    test::TTempFolder folder("outline");
    const std::string path = folder.Write("OutlineEnds.pas", "unit OutlineEnds;\n"
                                                             "interface\n"
                                                             "type\n"
                                                             "  TA = class\n"
                                                             "    F: Integer;\n"
                                                             "    procedure P;\n"
                                                             "  end;\n"
                                                             "implementation\n"
                                                             "procedure TA.P;\n"
                                                             "begin\n"
                                                             "end;\n"
                                                             "end.\n");
    std::ostringstream err;
    const std::map<std::string, std::pair<int, int>> expected = {
        {"module OutlineEnds", {12, 4}},
        {"moduleSection interface", {7, 6}},
        {"class TA", {7, 6}},
        {"field F", {5, 15}},
        {"method P", {6, 16}},
        {"moduleSection implementation", {12, 4}},
        {"methodImpl P", {11, 4}},
    };
    EXPECT_EQ(ItemEnds(path), expected);

    std::ostringstream text;
    ASSERT_EQ(OutlineFiles({path}, false, text, err), 0);
    EXPECT_NE(text.str().find("methodImpl procedure TA.P;  @9:1..11:4"), std::string::npos)
        << text.str();
}

TEST(OutlineCommand, EndColumnsCountCharactersWhateverTheLineBreaks) {
    // Columns count characters on a line that is not ASCII, behind a short blank line, with
    // lines broken by LF, CR or CR LF.
    test::TTempFolder folder("outline");
    for (const std::string br : {"\n", "\r", "\r\n"}) {
        const std::string path = folder.Write(
            "Wide.pas", "unit Wide;" + br + "interface" + br + "type" + br + "  TA = class" + br +
                            "    {\xC3\xA4\xE2\x82\xAC} F: Integer;  " + br + "  " + br + "  end;" +
                            br + "implementation" + br + "end." + br);
        const auto ends = ItemEnds(path);
        EXPECT_EQ(ends.at("field F"), std::make_pair(5, 20)) << "break " << int(br[0]);
        EXPECT_EQ(ends.at("class TA"), std::make_pair(7, 6));
        EXPECT_EQ(ends.at("module Wide"), std::make_pair(9, 4));
    }
}

TEST(OutlineCommand, JsonTextsAreEscapedAsTheJsonLibraryWritesThem) {
    // Quotes, backslashes, a tab and other control characters, DEL, and text that is not ASCII
    // (up to four bytes a character), in a name-less declaration and in a property.
    test::TTempFolder folder("outline");
    const std::string path =
        folder.Write("Escapes.pas", "unit Escapes;\ninterface\nconst\n"
                                    "  S = 'say \"hi\" C:\\dir\t\x01\x1f\x7f Gr\xC3\xBC\xC3\x9F"
                                    "e \xE2\x82\xAC\xF0\x9F\x98\x80';\n"
                                    "implementation\nend.\n");
    std::ostringstream out, err;
    ASSERT_EQ(OutlineFiles({path}, true, out, err), 0) << err.str();
    const std::string raw = out.str();
    const nlohmann::json all = nlohmann::json::parse(raw);
    std::vector<const nlohmann::json*> pending{&all[0]["module"]};
    int texts = 0;
    while (!pending.empty()) {
        const nlohmann::json& item = *pending.back();
        pending.pop_back();
        for (const char* key : {"name", "declaration"}) {
            const std::string text = item[key];
            if (text.find('\x01') == std::string::npos) continue;
            ++texts;
            EXPECT_NE(text.find("\"hi\" C:\\dir\t\x01\x1f\x7f Gr\xC3\xBC"), std::string::npos);
            // Written byte for byte as the library writes the same text.
            EXPECT_NE(raw.find(nlohmann::json(text).dump()), std::string::npos) << text;
        }
        for (const auto& c : item["children"]) pending.push_back(&c);
    }
    EXPECT_GT(texts, 0) << raw;
}

TEST(OutlineCommand, UnreadableFileGivesOneLineAndExitOne) {
    std::ostringstream out, err;
    EXPECT_EQ(OutlineFiles({"/nonexistent/Missing.pas", kSample}, false, out, err), 1);
    EXPECT_EQ(err.str(),
              "wayfinder: cannot read /nonexistent/Missing.pas: No such file or directory\n");
    EXPECT_NE(out.str().find("Inventory.Items"), std::string::npos); // the other file still read
}

// Nesting far deeper than the call stack allows is cut off by the parser with an error; the
// outline of what was read is printed in both forms.
TEST(OutlineCommand, DeepNestingIsCutOffWithAnError) {
    const int depth = 20000;
    std::string classes = "unit U;\ninterface\ntype\n", routines = "program P;\n";
    for (int i = 0; i < depth; ++i) {
        classes += "  type T = class\n";
        routines += "procedure P;\n";
    }
    for (int i = 0; i < depth; ++i) {
        classes += "  end;\n";
        routines += "begin\nend;\n";
    }
    classes += "implementation\nend.\n";
    routines += "begin\nend.\n";
    test::TTempFolder folder("deep");
    for (const std::string& text : {classes, routines}) {
        const std::string path = folder.Write("Deep.pas", text);
        const std::string error =
            Format("%s:%d:", path, TDelphiModuleExplorer::kMaxNesting + (text == classes ? 4 : 2));
        for (const bool json : {false, true}) {
            std::ostringstream out, err;
            EXPECT_EQ(OutlineFiles({path}, json, out, err), 0) << err.str();
            const std::string printed = out.str();
            EXPECT_NE(printed.find("Nesting too deep"), std::string::npos);
            if (!json)
                EXPECT_NE(printed.find(error), std::string::npos) << error;
            else
                EXPECT_NO_THROW(nlohmann::json::parse(printed));
        }
    }
}

} // namespace
} // namespace wf::cli
