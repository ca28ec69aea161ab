#pragma once
// Runs a built program as a child process, for what only separate processes show: several
// programs at once on one file, or input that could make one hang.
#include <string>
#include <sys/types.h>
#include <vector>

namespace wf::test {

struct TProgramRun {
    int Exit = -1; // 128 + the signal when it was killed by one
    bool TimedOut = false;
    std::string Out, Err;
};

class TProgram {
public:
    // Starts `binary` with `args`, with WAYFINDER_HOME at `home` and its output kept in files
    // below `folder`, whose names start with `tag`.
    TProgram(const std::string& binary, const std::vector<std::string>& args,
             const std::string& home, const std::string& folder, const std::string& tag);
    ~TProgram(); // kills a program that was not waited for
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;
    // Waits for the end; a program that runs longer than `seconds` is killed and reported so.
    TProgramRun Wait(double seconds = 20);

private:
    pid_t pid_ = -1;
    std::string out_, err_;
};

} // namespace wf::test
