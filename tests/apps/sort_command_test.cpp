/*
 * Runs sort and check-sorting through the program's own command-line setup, on units written to
 * temporary files. Each case first runs sort and compares the whole file with the expected text.
 * It then runs check-sorting on whatever sort left, so the two commands must agree on what is out
 * of order and on sort's reasons for refusing. A second test feeds text with no unit heading and
 * expects a refusal that leaves the file untouched.
 */
#include "check_sorting_command.h"
#include "sort_command.h"

#include "support/command_run.h"
#include "temp_unit.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

namespace wf::cli {
namespace {

namespace fs = std::filesystem;
using test::TRun;

// Runs one command as the program does, with every option the cases depend on given, so that a
// settings store on the machine cannot change the outcome.
TRun RunCommand(const std::string& command, const fs::path& file, const std::string& hints) {
    // Both commands are registered so either name dispatches. The file comes first, then the
    // pinned options, with the case's hints given as a bracketed set.
    return test::RunCommandLine(
        [](CLI::App& app, int& exitCode) {
            AddSortCommand(app, exitCode);
            AddCheckSortingCommand(app, exitCode);
        },
        {command, file.string(), "--option=ClassIntfSortMode=moVisibilityKind",
         "--option=ClassImplSortMode=moCode", "--option=SortInRegions=False",
         "--option=RegionPosition=rspRegionsTop", "--option=SortingHints=[" + hints + "]"});
}

std::string UnitWith(const std::string& types) {
    return "unit U;\r\n\r\ninterface\r\n\r\ntype\r\n" + types +
           "\r\nimplementation\r\n\r\nend.\r\n";
}

// `sort` and then `check-sorting` agree: whatever the check reports, the sort fixed or named with
// its reason, and both exit non-zero for it.
TEST(SortCommands, SortAndCheckAgreeOnScopeAndRefusals) {
    struct Case {
        const char* name;
        std::string hints, types;
        int sortCode;
        std::string sorted;      // empty: the unit stays as it was
        std::string reason = ""; // in both commands' output when the sort refuses
    };
    const std::string unsortedClass =
        "  TFoo = class\r\n  public\r\n    procedure B;\r\n    procedure A;\r\n  end;\r\n";
    // The fields B and A keep their order in the expected text, and only the methods Z and Y are
    // swapped.
    const std::string packed = "  TRec = packed record\r\n    B: Integer;\r\n    A: Byte;\r\n"
                               "    procedure Z;\r\n    procedure Y;\r\n  end;\r\n";
    // Sort refuses this interface because of the GUID line after the heading, as the reason in its
    // case states.
    const std::string intf =
        "  IFoo = interface\r\n    ['{6A0B7E51-53D2-4C4C-9B43-5E0B8D8B5A11}']\r\n"
        "    procedure Zeta;\r\n    procedure Alpha;\r\n  end;\r\n";
    // Records and interfaces are sorted only with shRecords or shInterfaces; without those hints
    // both commands pass and the file is unchanged. The region case shows that a blank line is
    // inserted after the region when the members behind it are sorted.
    const Case cases[] = {
        {"a class", "shShowHints", unsortedClass, 0,
         "  TFoo = class\r\n  public\r\n    procedure A;\r\n    procedure B;\r\n  end;\r\n"},
        {"a record without shRecords", "shShowHints", packed, 0, ""},
        {"a packed record keeps its fields", "shRecords", packed, 0,
         "  TRec = packed record\r\n    B: Integer;\r\n    A: Byte;\r\n"
         "    procedure Y;\r\n    procedure Z;\r\n  end;\r\n"},
        {"an interface without shInterfaces", "shShowHints", intf, 0, ""},
        {"an interface with its GUID", "shInterfaces", intf, kSortIncomplete, "",
         "the text after its heading (an interface's GUID) is read as part of its first member"},
        {"a class with nested types", "shShowHints",
         "  TFoo = class\r\n  public type\r\n    TInner = Integer;\r\n  public\r\n"
         "    procedure B;\r\n    procedure A;\r\n  end;\r\n",
         kSortIncomplete, "", "Cannot sort/rearrange class containing nested types."},
        {"a stray comment", "shShowHints",
         "  TFoo = class\r\n  public\r\n    procedure B;\r\n    procedure A;\r\n    // end\r\n"
         "  end;\r\n",
         kSortIncomplete, "", "line 10 holds text that belongs to no member"},
        {"members inside a region, which sorting keeps in their order", "shShowHints",
         "  TFoo = class\r\n  public\r\n    {$REGION 'r'}\r\n    procedure B;\r\n"
         "    procedure A;\r\n    {$ENDREGION}\r\n  end;\r\n",
         kSortIncomplete, "",
         "the members inside the region at line 8 keep their order while SortInRegions is off"},
        {"a region that sorts as it stands", "shShowHints",
         "  TFoo = class\r\n  public\r\n    {$REGION 'r'}\r\n    procedure A;\r\n"
         "    procedure B;\r\n    {$ENDREGION}\r\n    procedure D;\r\n    procedure C;\r\n"
         "  end;\r\n",
         0,
         "  TFoo = class\r\n  public\r\n    {$REGION 'r'}\r\n    procedure A;\r\n"
         "    procedure B;\r\n    {$ENDREGION}\r\n\r\n    procedure C;\r\n    procedure D;\r\n"
         "  end;\r\n"},
        {"a sorted class with a stray comment is left alone", "shShowHints",
         "  TFoo = class\r\n  public\r\n    procedure A;\r\n    procedure B;\r\n    // end\r\n"
         "  end;\r\n",
         0, ""},
    };
    for (const Case& c : cases) {
        const std::string text = UnitWith(c.types);
        TempUnit unit(text);
        TRun sort = RunCommand("sort", unit.path, c.hints);
        EXPECT_EQ(sort.Code, c.sortCode) << c.name << "\n" << sort.Err;
        // The whole file is compared, so its line ends and any blank line the sort inserts must
        // match too.
        EXPECT_EQ(unit.Read(), c.sorted.empty() ? text : UnitWith(c.sorted)) << c.name;
        // check-sorting reads the file sort left: after a full sort it must find nothing, and
        // after a refusal it must still report the type and exit 1.
        TRun check = RunCommand("check-sorting", unit.path, c.hints);
        EXPECT_EQ(check.Code, c.sortCode == 0 ? 0 : 1) << c.name << "\n" << check.Out;
        if (!c.reason.empty()) {
            EXPECT_NE(sort.Err.find(c.reason), std::string::npos) << c.name << "\n" << sort.Err;
            EXPECT_NE(check.Out.find("; sort cannot fix it: "), std::string::npos) << c.name;
            EXPECT_NE(check.Out.find(c.reason), std::string::npos) << c.name << "\n" << check.Out;
            // Where editors and CI can jump: "FILE:LINE:COL: level: text".
            const std::regex refusal("(^|\n)[^\n]+\\.pas:[0-9]+:[0-9]+: error: skipped ");
            // The refusal may sit on any line of sort's errors, while check's finding must open
            // its output.
            EXPECT_TRUE(std::regex_search(sort.Err, refusal)) << c.name << "\n" << sort.Err;
            const std::regex finding("^[^\n]+\\.pas:[0-9]+:[0-9]+: warning: ");
            EXPECT_TRUE(std::regex_search(check.Out, finding)) << c.name << "\n" << check.Out;
        }
    }
}

// Text without a heading is no unit: sorting it is refused rather than reported done.
TEST(SortCommands, RefuseTextWithoutAHeading) {
    const std::string unsorted = UnitWith(
        "  TFoo = class\r\n  public\r\n    procedure B;\r\n    procedure A;\r\n  end;\r\n");
    // The three texts are an empty text, a lone comment, and a sortable unit placed after "end.",
    // so the last has something to sort but still no heading first.
    for (const std::string& text :
         {std::string(), std::string("// nothing here\r\n"), "end.\r\n" + unsorted}) {
        SCOPED_TRACE(text);
        TempUnit unit(text);
        const TRun run = RunCommand("sort", unit.path, "shShowHints");
        // Exit 1 is expected and the error stream must say nothing changed; reading the file back
        // confirms it.
        EXPECT_EQ(run.Code, 1) << run.Err;
        EXPECT_NE(run.Err.find("nothing changed"), std::string::npos) << run.Err;
        EXPECT_EQ(unit.Read(), text);
    }
}

} // namespace
} // namespace wf::cli
