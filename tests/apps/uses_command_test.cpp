/*
 * Drives the uses command through RunUses with a TUsesArgs filled in for each case, and checks
 * three things: the exit status, what is printed on the output or error stream, and the bytes the
 * unit file holds afterwards. Each test writes a unit with TempUnit or into a TTempFolder, then
 * runs the command once or over a table of cases. Every refusal case checks that the file is byte
 * for byte as it was. The completion tests call RegisterPascalExplorer and RegisterPascalEditor
 * before RunUses, and point Paths at a lib folder of units to search.
 */
#include "uses_command.h"

#include "support/temp_folder.h"
#include "temp_unit.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace wf::cli {
namespace {

namespace fs = std::filesystem;

// CRLF line ends throughout and a clause already spread over two lines, so a test can see that an
// edit keeps CRLF and that formatting changes the layout. Its first line, "unit U;" plus CRLF, is
// 7 + 2 = 9 bytes, which is why kUnit.substr(9) below starts at the blank line after it.
const std::string kUnit = "unit U;\r\n\r\ninterface\r\n\r\nuses Classes,\r\n  SysUtils;\r\n\r\n"
                          "implementation\r\n\r\nend.\r\n";

// Classes is already in the interface clause, so only Math is added, into a new implementation
// clause. The interface clause is expected one unit per indented line, with CRLF kept everywhere.
TEST(UsesCommand, FormatsAndAddsInPlace) {
    TempUnit unit(kUnit);
    TUsesArgs args;
    args.File = unit.path.string();
    args.FormatClauses = true;
    args.SingleLine = true;
    args.Add = {"Math", "Classes"};
    args.Section = "implementation";
    std::ostringstream out, err;
    // Streaming err.str() shows the command's own complaint whenever the exit status is not 0.
    ASSERT_EQ(RunUses(args, out, err), 0) << err.str();
    EXPECT_EQ(unit.Read(),
              "unit U;\r\n\r\ninterface\r\n\r\nuses\r\n  Classes,\r\n  SysUtils;\r\n\r\n"
              "implementation\r\n\r\nuses\r\n  Math;\r\n\r\nend.\r\n");
    EXPECT_NE(out.str().find("Added: Math"), std::string::npos);
}

TEST(UsesCommand, DryRunPrintsADiffAndRefusalsChangeNothing) {
    TempUnit unit(kUnit);
    TUsesArgs args;
    args.File = unit.path.string();
    args.FormatClauses = true;
    args.Edit.DryRun = true;
    std::ostringstream out, err;
    ASSERT_EQ(RunUses(args, out, err), 0) << err.str();
    // The "+" line is the added side of the printed diff: the formatted interface clause is
    // expected as Classes and SysUtils on one indented line.
    EXPECT_NE(out.str().find("+  Classes, SysUtils;"), std::string::npos) << out.str();
    EXPECT_EQ(unit.Read(), kUnit);

    // args keeps FormatClauses from the dry run; only DryRun is switched off. A clause with
    // {$IFDEF} directives inside it is refused with exit 1, and the file keeps its bytes.
    TempUnit directives(
        "unit V;\ninterface\nuses A {$IFDEF X}, B{$ENDIF};\nimplementation\nend.\n");
    args.File = directives.path.string();
    args.Edit.DryRun = false;
    std::ostringstream out2, err2;
    EXPECT_EQ(RunUses(args, out2, err2), 1);
    EXPECT_NE(err2.str().find("compiler directive(s)"), std::string::npos) << err2.str();
    EXPECT_EQ(directives.Read(),
              "unit V;\ninterface\nuses A {$IFDEF X}, B{$ENDIF};\nimplementation\nend.\n");
}

TEST(UsesCommand, ReadOnlyFilesAreLeftAlone) {
    TempUnit unit(kUnit);
    // Write permission is taken away for the run and given back with owner_all before the file is
    // compared.
    fs::permissions(unit.path, fs::perms::owner_read | fs::perms::group_read);
    TUsesArgs args;
    args.File = unit.path.string();
    args.FormatClauses = true;
    std::ostringstream out, err;
    EXPECT_EQ(RunUses(args, out, err), 1);
    EXPECT_NE(err.str().find("is read-only; nothing changed"), std::string::npos) << err.str();
    fs::permissions(unit.path, fs::perms::owner_all);
    EXPECT_EQ(unit.Read(), kUnit);
}

// UTF-16 that does not decode exactly would lose bytes that no edit touched.
TEST(UsesCommand, UnitsThatCannotBeWrittenBackExactlyAreLeftAlone) {
    // Turns ASCII into little-endian UTF-16: the byte-order mark, then each character followed by
    // a zero byte.
    auto utf16 = [](const std::string& ascii) {
        std::string bytes = "\xFF\xFE";
        for (char c : ascii) bytes += std::string{c, '\0'};
        return bytes;
    };
    // One byte past the last whole two-byte unit, so the byte count is odd.
    const std::string oddByte = utf16(kUnit) + "\x01";
    // Two raw bytes set inside a comment between correctly encoded parts, followed by the rest of
    // kUnit after its first 9 bytes.
    const std::string loneSurrogate =
        utf16("unit U;\r\n{ ") + std::string("\x3D\xD8", 2) + utf16(" }\r\n" + kUnit.substr(9));
    // Add alone is enough to require a save. Both byte strings must give exit 1 and stay on disk
    // exactly as written.
    for (const std::string& bytes : {oddByte, loneSurrogate}) {
        TempUnit unit("");
        test::WriteFile(unit.path.string(), bytes);
        TUsesArgs args;
        args.File = unit.path.string();
        args.Add = {"Math"};
        std::ostringstream out, err;
        EXPECT_EQ(RunUses(args, out, err), 1);
        EXPECT_NE(err.str().find("which saving would not keep; nothing written"), std::string::npos)
            << err.str();
        EXPECT_EQ(unit.Read(), bytes);
    }
}

// Each case runs against a fresh copy of kUnit. Exit 2 marks a rejected name, 1 a refused removal,
// and 0 success even when nothing changes. A rejected Remove name fails the whole run, so Math is
// not added either. Dotted names and names with digits or underscores are accepted; a reserved
// word such as begin is not.
TEST(UsesCommand, RefusesWhatIsNotAUnitNameAndSaysWhenThereIsNothingToDo) {
    struct Case {
        std::vector<std::string> add, remove;
        int exitCode;
        std::string message; // on the output when the command succeeded, else on the errors
        bool changes;
    };
    const Case cases[] = {
        {{"SysUtils;Classes"}, {}, 2, "\"SysUtils;Classes\" is not a unit name", false},
        {{"Foo Bar"}, {}, 2, "\"Foo Bar\" is not a unit name", false},
        {{"{c}"}, {}, 2, "\"{c}\" is not a unit name", false},
        {{"1abc"}, {}, 2, "\"1abc\" is not a unit name", false},
        {{"Math"}, {"A."}, 2, "\"A.\" is not a unit name", false},
        {{"begin"}, {}, 2, "\"begin\" is not a unit name", false},
        {{"Classes"}, {}, 0, "Classes is already in the interface uses clause", false},
        {{}, {"Classes"}, 1, "Classes is in the interface uses clause", false},
        {{}, {"Nowhere"}, 0, "Nowhere is in no uses clause", false},
        {{"System.Math", "Unit_2"}, {}, 0, "Added: System.Math, Unit_2", true},
    };
    for (const Case& c : cases) {
        TempUnit unit(kUnit);
        TUsesArgs args;
        args.File = unit.path.string();
        args.Add = c.add;
        args.Remove = c.remove;
        std::ostringstream out, err;
        EXPECT_EQ(RunUses(args, out, err), c.exitCode) << c.message << "\n" << err.str();
        const std::string said = c.exitCode == 0 ? out.str() : err.str();
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
        // Comparing unit.Read() != kUnit with changes checks both ways: that a success edited the
        // file and that every other case left it alone.
        EXPECT_EQ(unit.Read() != kUnit, c.changes) << c.message;
    }
}

// Three Pascal extensions succeed, while .txt must exit 1 and print no Added line. The file is
// renamed away from unit.path, so it is removed here by hand.
TEST(UsesCommand, TakesEveryPascalExtensionAndNoOther) {
    for (const char* ext : {".pp", ".lpr", ".dpr", ".txt"}) {
        TempUnit unit(kUnit);
        const fs::path renamed = fs::path(unit.path).replace_extension(ext);
        fs::rename(unit.path, renamed);
        TUsesArgs args;
        args.File = renamed.string();
        args.Add = {"Math"};
        std::ostringstream out, err;
        const bool pascal = std::string(ext) != ".txt";
        EXPECT_EQ(RunUses(args, out, err), pascal ? 0 : 1) << ext << ": " << err.str();
        EXPECT_EQ(out.str().find("Added: Math") != std::string::npos, pascal) << ext;
        fs::remove(renamed);
    }
}

// The test expects exit 0 and User.pas unchanged, even though P calls Count. The stream of errors
// must count the one file under --path that has syntax errors.
TEST(UsesCommand, CompletionTakesNoRoutinesFromBelowASyntaxError) {
    test::TTempFolder folder("uses-misread");
    const fs::path dir = folder.Path();
    fs::create_directories(dir / "lib");
    // Free Pascal's generic syntax: the members may come out as the unit's own routines.
    std::ofstream(dir / "lib" / "Odd.pp")
        << "unit Odd;\ninterface\ntype\n  generic TWrap<T> = object\n    constructor Create;\n"
           "    function Count: Integer;\n  end;\nimplementation\nend.\n";
    const std::string text = "unit User;\n\ninterface\n\nimplementation\n\n"
                             "procedure P;\nbegin\n  if Count > 0 then;\nend;\n\nend.\n";
    const fs::path unit = dir / "User.pas";
    std::ofstream(unit) << text;
    RegisterPascalExplorer();
    RegisterPascalEditor();
    TUsesArgs args;
    args.File = unit.string();
    args.Complete = true;
    args.Paths = {(dir / "lib").string()};
    std::ostringstream out, err;
    ASSERT_EQ(RunUses(args, out, err), 0) << err.str();
    std::ifstream in(unit);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), text) << out.str();
    EXPECT_NE(err.str().find("1 file(s) under --path have syntax errors"), std::string::npos)
        << err.str();
}

// User.pas uses TThing, which Things declares, so completion adds Things. Spare declares only
// Extra, which nothing uses, so RemoveUnused drops that clause and no "Spare" is left anywhere in
// the file.
TEST(UsesCommand, CompletionFindsTheDeclaringUnits) {
    test::TTempFolder folder("uses-complete");
    const fs::path dir = folder.Path();
    fs::create_directories(dir / "lib");
    std::ofstream(dir / "lib" / "Things.pas")
        << "unit Things;\ninterface\ntype TThing = class end;\nimplementation\nend.\n";
    std::ofstream(dir / "lib" / "Spare.pas")
        << "unit Spare;\ninterface\nconst Extra = 1;\nimplementation\nend.\n";
    const fs::path unit = dir / "User.pas";
    std::ofstream(unit) << "unit User;\n\ninterface\n\nimplementation\n\nuses Spare;\n\n"
                           "procedure P;\nbegin\n  TThing.Create.Free;\nend;\n\nend.\n";
    RegisterPascalExplorer();
    RegisterPascalEditor();
    TUsesArgs args;
    args.File = unit.string();
    args.Complete = true;
    args.RemoveUnused = true;
    args.Paths = {(dir / "lib").string()};
    std::ostringstream out, err;
    ASSERT_EQ(RunUses(args, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("Auto Completed uses clause. Added: Things"), std::string::npos)
        << out.str();
    std::ifstream in(unit);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The new clause follows the unit's LF line ends, with one unit on an indented line.
    EXPECT_NE(text.find("uses\n  Things;"), std::string::npos) << text;
    EXPECT_EQ(text.find("Spare"), std::string::npos) << text;
}

// The file must stay as it was, the errors must say nothing was written, and no Added line may
// appear, since that line is printed only after a successful write.
TEST(UsesCommand, SaysWhatItAddedOnlyOnceTheFileIsWritten) {
    // Windows-1252 cannot hold the new unit's name, so saving is refused.
    const std::string ansi = "unit U;\ninterface\nconst S = '\xE4';\nimplementation\nend.\n";
    TempUnit unit(ansi);
    TUsesArgs args;
    args.File = unit.path.string();
    args.Add = {"\xCE\xA9mega"};
    std::ostringstream out, err;
    EXPECT_EQ(RunUses(args, out, err), 1);
    EXPECT_NE(err.str().find("nothing written"), std::string::npos) << err.str();
    EXPECT_EQ(out.str().find("Added"), std::string::npos) << out.str();
    EXPECT_EQ(unit.Read(), ansi);
}

TEST(UsesCommand, CompletionReadsIncludeFilesAndSaysWhatItLeftOut) {
    test::TTempFolder folder("uses-includes");
    const fs::path dir = folder.Path();
    fs::create_directories(dir / "lib" / "inc");
    // Things declares its class in an include file in another folder below --path, and names
    // one outside the --path folders, which is not read.
    std::ofstream(dir / "lib" / "Things.pp")
        << "unit Things;\ninterface\n{$I thingsh.inc}\n{$INCLUDE '../../outside.inc'}\n"
           "implementation\nend.\n";
    std::ofstream(dir / "lib" / "inc" / "thingsh.inc") << "type TThing = class end;\n";
    std::ofstream(dir / "outside.inc") << "type TOutside = class end;\n";
    std::ofstream(dir / "lib" / "A.pas")
        << "unit A;\ninterface\nconst Dup = 1;\nimplementation\nend.\n";
    std::ofstream(dir / "lib" / "B.pas")
        << "unit B;\ninterface\nconst Dup = 2;\nimplementation\nend.\n";
    const fs::path unit = dir / "User.pas";
    std::ofstream(unit)
        << "unit User;\n\ninterface\n\nimplementation\n\nprocedure P;\nbegin\n"
           "  TThing.Create.Free;\n  TOutside.Create.Free;\n  P(Dup);\nend;\n\nend.\n";
    RegisterPascalExplorer();
    RegisterPascalEditor();
    TUsesArgs args;
    args.File = unit.string();
    args.Complete = true;
    args.Paths = {(dir / "lib").string()};
    std::ostringstream out, err;
    // The unambiguous unit is written; the exit status says that Dup was left out.
    EXPECT_EQ(RunUses(args, out, err), kUsesIncomplete) << err.str();
    EXPECT_NE(out.str().find("Dup is declared by A, B; none added"), std::string::npos)
        << out.str();
    std::ifstream in(unit);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("uses\n  Things;"), std::string::npos) << text;
    // find and rfind agreeing means "Outside" occurs once, in P's call, so no uses entry for it
    // was written.
    EXPECT_EQ(text.find("Outside"), text.rfind("Outside")) << text; // no unit for it
}

// Text without a heading is no unit: nothing is written into it, and the command says why.
TEST(UsesCommand, RefusesTextWithoutAHeading) {
    struct Case {
        const char* name;
        std::string text, message;
    };
    const Case cases[] = {
        {"empty", "", "no unit, program, library or package heading; nothing changed"},
        {"a comment only", "{ nothing here }\r\n",
         "no unit, program, library or package heading; nothing changed"},
        {"a stray end above the unit", "end.\r\n" + kUnit,
         ":2:1: error: Text after the end of the module is not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempUnit unit(c.text);
        TUsesArgs args;
        args.File = unit.path.string();
        args.Add = {"Math"};
        std::ostringstream out, err;
        EXPECT_EQ(RunUses(args, out, err), 1);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(unit.Read(), c.text);
    }
}

} // namespace
} // namespace wf::cli
