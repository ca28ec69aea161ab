#include "outline_command.h"

#include "host/ordered_runner.h"
#include "item_end.h"
#include "model_dump.h"
#include "parsed_file.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <sstream>

namespace wf::cli {

namespace {

// One file's outline, made on a worker thread.
struct TOutline {
    std::string Text;
    std::string Err;
};

TOutline OutlineFile(const std::string& file, bool json) {
    TOutline outline;
    TParsedFile parsed;
    std::ostringstream err;
    if (!ParseFile(file, parsed, err)) {
        outline.Err = err.str();
        return outline;
    }
    const TDelphiModuleExplorer& explorer = parsed.Explorer;
    const std::string& text = parsed.Loaded.decoded->text;
    const TItemEndFinder ends(text);
    std::ostringstream out;
    if (json) {
        const bool lfText = text.find('\r') == std::string::npos;
        WriteModelJson(out, file, EncodingName(parsed.Loaded.decoded->encoding), *explorer.Module(),
                       explorer.Messages(), lfText, ends);
    } else {
        out << "== " << file << "\n"
            << DumpModelText(*explorer.Module(), explorer.Messages(), ends, file);
    }
    outline.Text = std::move(out).str();
    return outline;
}

} // namespace

int OutlineFiles(const std::vector<std::string>& files, bool json, std::ostream& out,
                 std::ostream& err, unsigned jobs) {
    int result = 0;
    bool first = true;
    if (json) out << "[";
    RunOrdered<TOutline>(
        files.size(), jobs, [&](size_t i) { return OutlineFile(files[i], json); },
        [&](size_t, TOutline& outline) {
            if (!outline.Err.empty()) {
                err << outline.Err;
                result = 1;
                return;
            }
            if (json) out << (first ? "\n" : ",\n");
            out << outline.Text;
            first = false;
            out.flush();
        });
    if (json) out << (first ? "]\n" : "\n]\n");
    return result;
}

void AddOutlineCommand(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand("outline", "Print every item of the code model of Pascal units");
    auto files = std::make_shared<std::vector<std::string>>();
    auto json = std::make_shared<bool>(false);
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
