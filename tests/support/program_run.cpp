/*
 * Starts a program with fork and execve in a fixed three-variable environment and sends its
 * standard output and error to files. Wait polls until the program ends or a deadline passes,
 * kills a program that overruns, and then reads both files. The destructor kills and reaps a child
 * that Wait never collected.
 */
#include "support/program_run.h"

#include "support/temp_folder.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace wf::test {

TProgram::TProgram(const std::string& binary, const std::vector<std::string>& args,
                   const std::string& home, const std::string& folder, const std::string& tag)
    : out_(folder + "/" + tag + ".stdout"), err_(folder + "/" + tag + ".stderr") {
    std::vector<std::string> argv{binary};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argp;
    // The pointers point into argv's strings, so argv must outlive execve; all of it is built
    // before fork.
    for (std::string& a : argv) argp.push_back(a.data());
    argp.push_back(nullptr);
    std::string noColor = "NO_COLOR=1", homeVar = "WAYFINDER_HOME=" + home, lang = "LC_ALL=C.UTF-8";
    char* envp[] = {noColor.data(), homeVar.data(), lang.data(), nullptr};
    pid_ = ::fork();
    if (pid_ == 0) {
        const int o = ::creat(out_.c_str(), 0600), e = ::creat(err_.c_str(), 0600);
        // 127 marks a child that could not set up its output or start the binary; _exit skips
        // destructors copied from the parent.
        if (o < 0 || e < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) ::_exit(127);
        ::execve(argp[0], argp.data(), envp);
        ::_exit(127);
    }
}

TProgram::~TProgram() {
    if (pid_ < 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

TProgramRun TProgram::Wait(double seconds) {
    TProgramRun r;
    // A failed fork leaves pid_ at -1, so Wait returns Exit -1 with empty output.
    if (pid_ < 0) return r;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) break;
        if (done < 0 && errno != EINTR) return r;
        if (std::chrono::steady_clock::now() > deadline) {
            r.TimedOut = true;
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    pid_ = -1;
    // A timeout's SIGKILL, signal 9, is reported as 137.
    r.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.Out = ReadFile(out_);
    r.Err = ReadFile(err_);
    return r;
}

} // namespace wf::test
