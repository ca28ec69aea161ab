// `wayfinder apply` end to end: the built program on a unit in a folder of its own, with a home
// of its own, so that the copy buffer and the settings are the test's alone.
#include "support/marked_text.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wf::cli {
namespace {

using test::ParseMarkedText;
using test::TMarkedText;
using test::TTempFolder;

// Two classes, the first with members and implementations out of order; ⟦x⟧ marks the places
// the cases point at.
const TMarkedText kUnit = ParseMarkedText("⟦head⟧unit U;\n"
                                          "\n"
                                          "interface\n"
                                          "\n"
                                          "type\n"
                                          "  ⟦foo⟧TFoo = class\n"
                                          "  public\n"
                                          "    procedure ⟦declB⟧B;\n"
                                          "    procedure A;\n"
                                          "  end;\n"
                                          "\n"
                                          "  TBar = class\n"
                                          "  ⟦bar⟧end;\n"
                                          "\n"
                                          "implementation\n"
                                          "\n"
                                          "⟦implB⟧procedure TFoo.B;\n"
                                          "begin\n"
                                          "end;\n"
                                          "\n"
                                          "procedure TFoo.A;\n"
                                          "begin\n"
                                          "end;\n"
                                          "\n"
                                          "end.\n");

// Turns a marker into the LINE:COL text that --at and --select take. The marked line is
// zero-based, so one is added to it, while the column is passed on unchanged.
std::string Point(const std::string& marker) {
    const test::TTextPlace place = kUnit.At(marker);
    return std::to_string(place.Line + 1) + ":" + std::to_string(place.Col);
}

// The unit with `from` replaced by `to`, once.
std::string UnitWith(const std::string& from, const std::string& to) {
    // If the text is not found, EXPECT_NE fails the test and the unit is returned unchanged, so
    // the case still runs.
    std::string text = kUnit.Text;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Each instance has its own folder holding U.pas and a home folder. Calls to Run on the same
// instance therefore share a copy buffer and settings, while separate instances share nothing.
struct TApplyRun {
    TTempFolder folder{"apply"};
    std::string unit;

    explicit TApplyRun(const std::string& text = kUnit.Text) { unit = folder.Write("U.pas", text); }

    // Runs `wayfinder apply ARGS...`, "FILE" standing for the unit.
    test::TProgramRun Run(std::vector<std::string> args) {
        // "apply" goes in front so that the cases list only the command and its arguments.
        args.insert(args.begin(), "apply");
        for (std::string& a : args)
            if (a == "FILE") a = unit;
        // The program runs with folder/home as its home and the temporary folder as its working
        // folder.
        test::TProgram program(WF_WAYFINDER_BIN, args, folder.File("home"), folder.Path(), "run");
        return program.Wait();
    }
};

// The exit codes the cases expect: 0 when the command ran, 1 when it refused or the question was
// answered no, and 2 for an unknown command or a bad argument.
TEST(ApplyCommand, ChangesRefusesAndChecksArgumentsAsTheCommandDeclares) {
    // Sorting TFoo is expected to give the class with its two declarations in A, B order.
    const std::string sortedClass =
        UnitWith("    procedure B;\n    procedure A;\n", "    procedure A;\n    procedure B;\n");
    // Text lets a case start from a changed unit, such as one with a syntax error or an existing
    // local variable. After is compared with the whole file after the run.
    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        std::string Text; // the unit written, before the command
        int Exit;
        std::string After;   // the unit after the command
        std::string Printed; // in the output or the error output
    } cases[] = {
        {"a short name sorts the class at the cursor",
         {"sort-class", "FILE", "--at", Point("declB"), "--option=ClassImplSortMode=moCode"},
         kUnit.Text,
         0,
         sortedClass,
         ""},
        {"the action name works as well, and a dry run only shows the diff",
         {"qordefaultsortclassaction", "FILE", "--at", Point("foo"), "--dry-run"},
         kUnit.Text,
         0,
         kUnit.Text,
         "+    procedure B;\n"},
        {"a refusal names the place and changes nothing",
         {"sort-class", "FILE", "--at", Point("head")},
         kUnit.Text,
         1,
         kUnit.Text,
         ":1:1: error: No class, record or interface at the cursor; nothing changed"},
        {"an argument of the wrong type is a usage error",
         {"add-procedure", "FILE", "--arg", "name=Go", "--arg", "public=yes"},
         kUnit.Text,
         2,
         kUnit.Text,
         "public must be true or false, not \"yes\""},
        {"a unit list takes unit names only",
         {"use-unit", "FILE", "--arg", "units=Classes,1x"},
         kUnit.Text,
         2,
         kUnit.Text,
         "units must be unit names separated by commas"},
        {"a choice takes one of the computed values",
         {"use-unit", "FILE", "--arg", "units=Classes", "--arg", "section=middle"},
         kUnit.Text,
         2,
         kUnit.Text,
         "section must be one of interface, implementation, not \"middle\""},
        {"a required argument must be given",
         {"add-local-var", "FILE", "--at", Point("implB"), "--arg", "name=I"},
         kUnit.Text,
         2,
         kUnit.Text,
         "add-local-var needs --arg type=text"},
        {"an unknown command is a usage error",
         {"sort-everything", "FILE"},
         kUnit.Text,
         2,
         kUnit.Text,
         "unknown command \"sort-everything\""},
        {"a unit with a syntax error is refused by a command on the model",
         {"sort-class", "FILE", "--at", Point("foo")},
         UnitWith("  TBar = class", "  TBar = = class"),
         1,
         UnitWith("  TBar = class", "  TBar = = class"),
         "the unit is badly formatted"},
        {"but a command on lines alone runs on it",
         {"duplicate-lines", "FILE", "--at", "1:1"},
         UnitWith("  TBar = class", "  TBar = = class"),
         0,
         "unit U;\n" + UnitWith("  TBar = class", "  TBar = = class"),
         ""},
        {"the selection gives the lines",
         {"reverse-lines", "FILE", "--select", Point("declB") + "-10:1"},
         kUnit.Text,
         0,
         UnitWith("    procedure B;\n    procedure A;\n", "    procedure A;\n    procedure B;\n"),
         ""},
        {"a refusal the edit itself finds names the place too",
         {"duplicate-lines", "FILE", "--at", "99999:1"},
         kUnit.Text,
         1,
         kUnit.Text,
         ":99999:1: error: The cursor is not on a line; nothing changed"},
        {"a question is shown and answered no",
         {"add-local-var", "FILE", "--at", Point("implB"), "--arg", "name=I", "--arg",
          "type=Integer"},
         UnitWith("procedure TFoo.B;\nbegin", "procedure TFoo.B;\nvar\n  I: Integer;\nbegin"),
         1,
         UnitWith("procedure TFoo.B;\nbegin", "procedure TFoo.B;\nvar\n  I: Integer;\nbegin"),
         "(answered no)"},
        {"the partner of a declaration is printed as a place",
         {"sync-decl-impl", "FILE", "--at", Point("declB")},
         kUnit.Text,
         0,
         kUnit.Text,
         "U.pas:" + Point("implB") + "\n"},
        {"without a routine there is no place",
         {"sync-decl-impl", "FILE", "--at", Point("bar")},
         kUnit.Text,
         1,
         kUnit.Text,
         "No method or procedure at cursor position"},
    };
    // Every case gets a fresh folder, so no edit or copy buffer carries over into the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TApplyRun run(c.Text);
        const test::TProgramRun r = run.Run(c.Args);
        EXPECT_EQ(r.Exit, c.Exit) << r.Err;
        // The whole file is compared, so a refusal or a dry run must leave it byte for byte as
        // written.
        EXPECT_EQ(test::ReadFile(run.unit), c.After);
        // Printed is searched in both streams together, so a case need not know which stream
        // carries it; an empty Printed always matches.
        EXPECT_NE((r.Out + r.Err).find(c.Printed), std::string::npos) << r.Out << r.Err;
    }
}

TEST(ApplyCommand, ListsEveryCommandWithItsArguments) {
    TApplyRun run;
    const test::TProgramRun r = run.Run({"--list"});
    EXPECT_EQ(r.Exit, 0) << r.Err;
    // The trailing space makes each entry match a whole command name, not the start of a longer
    // one.
    for (const char* line : {"copy-entity ", "paste-entity ", "surround ", "order-implementations ",
                             "normalize-uses-alternate ", "sync-decl-impl "})
        EXPECT_NE(r.Out.find(line), std::string::npos) << line;
    // The line layout is checked exactly: the name padded to a column, the caption, then each
    // argument as name:type, marked when required.
    EXPECT_NE(r.Out.find("use-unit                  Use... [units:unit-list (required), "
                         "section:choice]\n"),
              std::string::npos)
        << r.Out;
    // An argument with a default is listed with it, as in =false.
    EXPECT_NE(r.Out.find("public:boolean=false"), std::string::npos) << r.Out;
}

// The copy buffer outlives the run that filled it: a later run pastes it into another class.
TEST(ApplyCommand, PastesInALaterRunWhatAnEarlierOneCopied) {
    TApplyRun run;
    // The fresh home holds no copy yet, so a paste is refused.
    EXPECT_EQ(run.Run({"paste-entity", "FILE", "--at", Point("bar")}).Exit, 1);
    const test::TProgramRun copy = run.Run({"copy-entity", "FILE", "--at", Point("declB")});
    EXPECT_EQ(copy.Exit, 0) << copy.Err;
    EXPECT_NE(copy.Out.find("Copied B"), std::string::npos) << copy.Out;
    // Copying leaves the unit as it was.
    EXPECT_EQ(test::ReadFile(run.unit), kUnit.Text);

    // The paste runs in a separate process, so the copy must have been kept in the shared home
    // folder.
    const test::TProgramRun paste = run.Run({"paste-entity", "FILE", "--at", Point("bar")});
    EXPECT_EQ(paste.Exit, 0) << paste.Err;
    const std::string after = test::ReadFile(run.unit);
    // The pasted method is expected to get a public section in TBar and its own empty
    // implementation.
    EXPECT_NE(after.find("  TBar = class\n  public\n    procedure B;\n  end;"), std::string::npos)
        << after;
    EXPECT_NE(after.find("procedure TBar.B;\nbegin\nend;"), std::string::npos) << after;
}

} // namespace
} // namespace wf::cli
