/*
 * Runs the outline command: each file is parsed, its item ends are found, and its model is written
 * as text or as one JSON array element. With one job or one file the files are written straight to
 * the output in turn. Otherwise RunOrdered parses them on worker threads into chunked text held in
 * memory and hands each back for writing in file order. In JSON mode the brackets and the commas
 * between elements come from OutlineFiles.
 */
#include "outline_command.h"

#include "chunked_text.h"
#include "host/ordered_runner.h"
#include "item_end.h"
#include "model_dump.h"
#include "parsed_file.h"

#include <CLI/CLI.hpp>
#include <functional>
#include <memory>
#include <sstream>

namespace wf::cli {

namespace {

// One file's outline, made on a worker thread.
struct TOutline {
    TChunkedText Text;
    std::string Err;
};

// Writes one file's outline to `out`, calling `beforeText` first; false, with the reason on
// `err`, when the file cannot be read.
bool WriteOutline(const std::string& file, bool json, std::ostream& out, std::ostream& err,
                  const std::function<void()>& beforeText) {
    TParsedFile parsed;
    if (!ParseFile(file, parsed, err)) return false;
    const TDelphiModuleExplorer& explorer = parsed.Explorer;
    const std::string& text = parsed.Loaded.decoded->text;
    const TItemEndFinder ends(text);
    // Called only after a successful parse, so a file that fails writes no separator and leaves no
    // empty slot in the JSON array.
    beforeText();
    if (json) {
        // LF endings are assumed only when the decoded text holds no CR anywhere.
        const bool lfText = text.find('\r') == std::string::npos;
        WriteModelJson(out, file, EncodingName(parsed.Loaded.decoded->encoding), *explorer.Module(),
                       explorer.Messages(), lfText, ends);
    } else {
        out << "== " << file << "\n"
            << DumpModelText(*explorer.Module(), explorer.Messages(), ends, file);
    }
    return true;
}

TOutline OutlineFile(const std::string& file, bool json) {
    TOutline outline;
    std::ostream out(&outline.Text);
    std::ostringstream err;
    // The worker keeps its message in the outline instead of writing it, so messages come out in
    // file order alongside the outlines.
    if (!WriteOutline(file, json, out, err, [] {})) outline.Err = err.str();
    return outline;
}

} // namespace

int OutlineFiles(const std::vector<std::string>& files, bool json, std::ostream& out,
                 std::ostream& err, unsigned jobs) {
    int result = 0;
    bool first = true;
    if (json) out << "[";
    // The first element is preceded by "\n" and later ones by ",\n"; when no file could be read
    // the array closes as "[]\n".
    auto separate = [&] {
        if (json) out << (first ? "\n" : ",\n");
        first = false;
    };
    if (jobs <= 1 || files.size() <= 1) {
        // One at a time: each outline goes out as it is written, however large its unit.
        for (const std::string& file : files) {
            std::ostringstream fileErr;
            if (!WriteOutline(file, json, out, fileErr, separate)) {
                err << fileErr.str();
                result = 1;
            }
            out.flush();
        }
        if (json) out << (first ? "]\n" : "\n]\n");
        return result;
    }
    RunOrdered<TOutline>(
        files.size(), jobs, [&](size_t i) { return OutlineFile(files[i], json); },
        [&](size_t, TOutline& outline) {
            if (!outline.Err.empty()) {
                err << outline.Err;
                // A failed file sets the result to 1, but the files after it are still written.
                result = 1;
                return;
            }
            separate();
            outline.Text.WriteTo(out);
            out.flush();
        });
    if (json) out << (first ? "]\n" : "\n]\n");
    return result;
}

void AddOutlineCommand(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand("outline", "Print every item of the code model of Pascal units");
    auto files = std::make_shared<std::vector<std::string>>();
    auto json = std::make_shared<bool>(false);
    // 0 is replaced by DefaultJobCount in the callback; a 0 given on the command line is refused
    // by the PositiveNumber check.
    auto jobs = std::make_shared<unsigned>(0); // all cores
    cmd->add_option("files", *files, "Units, programs or packages to read")->required();
    cmd->add_flag("--json", *json, "Print the models as JSON");
    cmd->add_option("-j,--jobs", *jobs, "Parse on N threads (default: all cores)")
        ->type_name("N")
        ->check(CLI::PositiveNumber);
    cmd->callback([files, json, jobs, &exitCode] {
        exitCode =
            OutlineFiles(*files, *json, std::cout, std::cerr, *jobs ? *jobs : DefaultJobCount());
    });
}

} // namespace wf::cli
