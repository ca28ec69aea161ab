// The program's commands as separate processes: two at once on one file, and input that is not a
// regular file, which must be refused rather than read without end or waited for.
#include "support/program_run.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace wf::test {
namespace {

namespace fs = std::filesystem;

const char* const kUnit = "unit C;\n\ninterface\n\nuses SysUtils;\n\ntype\n  TFoo = class\n"
                          "  public\n    procedure B;\n    procedure A;\n  end;\n\n"
                          "implementation\n\nprocedure TFoo.B;\nbegin\nend;\n\n"
                          "procedure TFoo.A;\nbegin\nend;\n\nend.\n";

// `sort` and `uses --add` started together on one unit, round after round: each either applied
// its edit to the text the other one left or refused with a message; neither says it succeeded
// while its edit is gone (bench/edit-race runs the same for as many rounds as asked).
TEST(ConcurrentEdits, TwoCommandsOnOneFileLoseNoUpdate) {
    TTempFolder folder("edit-race");
    const std::string unit = folder.File("C.pas"), home = folder.File("home");
    int lost = 0, refusedSilently = 0;
    for (int round = 0; round < 40; ++round) {
        WriteFile(unit, kUnit);
        auto sort = std::make_unique<TProgram>(
            WF_WAYFINDER_BIN, std::vector<std::string>{"sort", unit}, home, folder.Path(), "sort");
        TProgram uses(WF_WAYFINDER_BIN, {"uses", unit, "--add", "Math"}, home, folder.Path(),
                      "uses");
        const TProgramRun sorted = sort->Wait(), added = uses.Wait();
        ASSERT_FALSE(sorted.TimedOut || added.TimedOut);
        const std::string text = ReadFile(unit);
        const bool sortApplied = text.find("procedure A;") < text.find("procedure B;");
        const bool addApplied = text.find("Math") != std::string::npos;
        lost += (sorted.Exit == 0 && !sortApplied) + (added.Exit == 0 && !addApplied);
        refusedSilently +=
            (sorted.Exit != 0 && sorted.Err.empty()) + (added.Exit != 0 && added.Err.empty());
    }
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(refusedSilently, 0);
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".wf-tmp-"), std::string::npos)
            << entry.path();
}

// A named pipe or a device behind a unit's name is refused by name, at once: neither read until
// memory runs out nor waited on for a writer.
TEST(NonRegularInput, CommandsRefuseWithoutReadingOrWaiting) {
    TTempFolder folder("non-regular");
    const std::string fifo = folder.File("f.pas"), device = folder.File("z.pas");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", device);
    const struct {
        std::string file, kind;
    } inputs[] = {{fifo, "a named pipe"}, {device, "a character device"}};
    for (const auto& input : inputs)
        for (const char* command : {"outline", "sort", "check", "uses"}) {
            std::vector<std::string> args{command, input.file};
            if (std::string(command) == "uses") args.insert(args.end(), {"--add", "Math"});
            TProgram program(WF_WAYFINDER_BIN, args, folder.File("home"), folder.Path(), "run");
            const TProgramRun run = program.Wait(10);
            SCOPED_TRACE(std::string(command) + " " + input.file);
            EXPECT_FALSE(run.TimedOut);
            EXPECT_TRUE(run.Exit == 1 || run.Exit == 2) << run.Exit << " " << run.Err;
            EXPECT_NE(run.Err.find(input.file), std::string::npos) << run.Err;
            EXPECT_NE(run.Err.find("not a regular file (" + input.kind + ")"), std::string::npos)
                << run.Err;
        }
}

} // namespace
} // namespace wf::test
