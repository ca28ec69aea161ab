// Transcripts of the program itself: each file under data/cli is one run of `wayfinder` (its
// command line, the files it starts with, what it prints on each stream, its exit status and
// what the files hold afterwards), so that a change in what a user sees shows up here.
//
//   # what the scenario shows (comment lines)
//   $ wayfinder sort U.pas --class TFoo
//   --- file U.pas        a file written before the run (any number of them)
//   --- stdout            what it prints, exactly
//   --- stderr
//   --- exit 0
//   --- after U.pas       optional: what the file holds after the run
//
// A section's text is every line up to the next "--- " line. In the expected streams `<*>`
// stands for any text within one line (a time, say). The run happens in a folder of its own
// with a settings folder of its own, so relative names print as written and the defaults hold.
// WF_UPDATE_EXPECTED=1 writes what the program did into the transcript instead. A file's name,
// less ".txt", is its test's name: letters, digits and `_`.
#include "support/expected_file.h"
#include "support/temp_folder.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wf::test {
namespace {

const std::string kTranscripts = "cli";

struct TNamedText {
    std::string Name, Text;
};

struct TScenario {
    std::string Preamble; // comment lines and the command line, as written
    std::vector<std::string> Args;
    std::vector<TNamedText> Files, After;
    std::string Stdout, Stderr;
    int Exit = -1;
};

// Splits a command line at blanks; double or single quotes keep blanks in one argument.
std::vector<std::string> SplitCommandLine(const std::string& line) {
    std::vector<std::string> args;
    std::string current;
    bool inArg = false;
    char quote = 0;
    for (char c : line) {
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                current += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            inArg = true;
        } else if (c == ' ' || c == '\t') {
            if (inArg) args.push_back(current);
            current.clear();
            inArg = false;
        } else {
            current += c;
            inArg = true;
        }
    }
    if (inArg) args.push_back(current);
    return args;
}

TScenario ReadScenario(const std::string& text) {
    TScenario s;
    std::string* body = &s.Preamble;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(at, end - at);
        at = end;
        const std::string bare = line.substr(0, line.find_last_not_of("\r\n") + 1);
        if (bare.starts_with("--- ")) {
            const std::vector<std::string> words = SplitCommandLine(bare.substr(4));
            const std::string kind = words.empty() ? "" : words[0];
            const std::string arg = words.size() > 1 ? words[1] : "";
            body = nullptr;
            if (kind == "file")
                body = &s.Files.emplace_back(TNamedText{arg, ""}).Text;
            else if (kind == "after")
                body = &s.After.emplace_back(TNamedText{arg, ""}).Text;
            else if (kind == "stdout")
                body = &s.Stdout;
            else if (kind == "stderr")
                body = &s.Stderr;
            else if (kind == "exit")
                s.Exit = std::stoi(arg);
            else
                throw std::invalid_argument("unknown section: " + bare);
            continue;
        }
        if (body == &s.Preamble && bare.starts_with("$ wayfinder"))
            s.Args = SplitCommandLine(bare.substr(std::string("$ wayfinder").size()));
        if (body) *body += line;
    }
    return s;
}

std::string WriteScenario(const TScenario& s) {
    std::string out = s.Preamble;
    for (const auto& f : s.Files) out += "--- file " + f.Name + "\n" + f.Text;
    out += "--- stdout\n" + s.Stdout;
    out += "--- stderr\n" + s.Stderr;
    out += "--- exit " + std::to_string(s.Exit) + "\n";
    for (const auto& f : s.After) out += "--- after " + f.Name + "\n" + f.Text;
    return out;
}

// Whether an expected line, where `<*>` stands for any text, matches an actual one.
bool LineMatches(std::string_view expected, std::string_view actual) {
    const size_t star = expected.find("<*>");
    if (star == std::string_view::npos) return expected == actual;
    if (actual.substr(0, star) != expected.substr(0, star)) return false;
    const std::string_view rest = expected.substr(star + 3);
    for (size_t from = star; from <= actual.size(); ++from)
        if (LineMatches(rest, actual.substr(from))) return true;
    return false;
}

// The lines of a text, split at LF only, so that a CR stays part of its line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// The expected text with every line that the actual one matches kept as written (so that an
// update keeps the `<*>` lines), the others replaced by the actual lines.
std::string Reconcile(const std::string& expected, const std::string& actual) {
    const std::vector<std::string> e = Lines(expected), a = Lines(actual);
    if (e.size() != a.size()) return actual;
    std::string out;
    for (size_t i = 0; i < a.size(); ++i) out += (LineMatches(e[i], a[i]) ? e[i] : a[i]) + "\n";
    return actual.ends_with('\n') || actual.empty() ? out : out.substr(0, out.size() - 1);
}

struct TResult {
    std::string Stdout, Stderr;
    int Exit = -1;
};

// Runs the program in `folder` with standard output and error going to files there.
TResult RunProgram(const std::vector<std::string>& args, const TTempFolder& folder) {
    const std::string work = folder.File("work"), out = folder.File("stdout"),
                      err = folder.File("stderr");
    const std::string home = "WAYFINDER_HOME=" + folder.File("home");
    std::vector<std::string> argv{WF_WAYFINDER_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argp;
    for (std::string& a : argv) argp.push_back(a.data());
    argp.push_back(nullptr);
    std::string noColor = "NO_COLOR=1", homeVar = home, lang = "LC_ALL=C.UTF-8";
    char* envp[] = {noColor.data(), homeVar.data(), lang.data(), nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int o = ::creat(out.c_str(), 0600), e = ::creat(err.c_str(), 0600);
        if (o < 0 || e < 0 || ::chdir(work.c_str()) != 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0)
            ::_exit(127);
        ::execve(argp[0], argp.data(), envp);
        ::_exit(127);
    }
    TResult r;
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return r;
    r.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.Stdout = ReadFile(out);
    r.Stderr = ReadFile(err);
    return r;
}

std::vector<std::string> TranscriptNames() {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(TestDataFile(kTranscripts)))
        if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ProgramTranscript : public testing::TestWithParam<std::string> {};

TEST_P(ProgramTranscript, RunsAsRecorded) {
    const std::string file = kTranscripts + "/" + GetParam() + ".txt";
    const TScenario expected = ReadScenario(ReadFile(TestDataFile(file)));
    ASSERT_FALSE(expected.Args.empty()) << file << " has no \"$ wayfinder ...\" line";
    TTempFolder folder("transcript");
    std::filesystem::create_directories(folder.File("work"));
    for (const auto& f : expected.Files) folder.Write("work/" + f.Name, f.Text);
    const TResult run = RunProgram(expected.Args, folder);

    TScenario actual = expected;
    actual.Stdout = Reconcile(expected.Stdout, run.Stdout);
    actual.Stderr = Reconcile(expected.Stderr, run.Stderr);
    actual.Exit = run.Exit;
    for (auto& f : actual.After) f.Text = folder.Read("work/" + f.Name);
    EXPECT_TRUE(MatchesExpectedFile(WriteScenario(actual), file));
}

INSTANTIATE_TEST_SUITE_P(Cli, ProgramTranscript, testing::ValuesIn(TranscriptNames()),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace wf::test
