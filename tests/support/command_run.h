#pragma once
// Runs a command of the program in the test's own process and keeps what it printed.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace wf::test {

struct TRun {
    int Code = -1;
    std::string Out, Err;
};

// Runs `command` with streams of its own for standard output and error.
TRun Capture(const std::function<int(std::ostream& out, std::ostream& err)>& command);

// Parses a command line as the program does: `addCommands` adds the commands to the app (with the
// exit code they set), std::cout and std::cerr are kept, and a usage error exits 2 with its
// message on the error stream. `args` start with the command's name.
TRun RunCommandLine(const std::function<void(CLI::App& app, int& exitCode)>& addCommands,
                    const std::vector<std::string>& args);

} // namespace wf::test
