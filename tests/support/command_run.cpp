#include "support/command_run.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <sstream>

namespace wf::test {

TRun Capture(const std::function<int(std::ostream& out, std::ostream& err)>& command) {
    std::ostringstream out, err;
    const int code = command(out, err);
    return {code, out.str(), err.str()};
}

namespace {

// Points std::cout and std::cerr at strings for as long as it lives.
class TRedirect {
public:
    TRedirect(std::ostream& out, std::ostream& err)
        : oldOut_(std::cout.rdbuf(out.rdbuf())), oldErr_(std::cerr.rdbuf(err.rdbuf())) {}
    ~TRedirect() {
        std::cout.rdbuf(oldOut_);
        std::cerr.rdbuf(oldErr_);
    }

private:
    std::streambuf* oldOut_;
    std::streambuf* oldErr_;
};

} // namespace

TRun RunCommandLine(const std::function<void(CLI::App& app, int& exitCode)>& addCommands,
                    const std::vector<std::string>& args) {
    CLI::App app;
    int exitCode = 0;
    addCommands(app, exitCode);
    std::vector<std::string> reversed(args.rbegin(), args.rend()); // CLI11 takes them backwards
    std::ostringstream out, err;
    {
        TRedirect redirect(out, err);
        try {
            app.parse(reversed);
        } catch (const CLI::ParseError& e) {
            // As the program: --help is a success, anything else a usage error.
            exitCode = app.exit(e, out, err) == 0 ? 0 : 2;
        }
    }
    return {exitCode, out.str(), err.str()};
}

} // namespace wf::test
