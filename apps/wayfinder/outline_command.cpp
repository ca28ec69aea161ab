#include "outline_command.h"

#include "model_dump.h"
#include "parsed_file.h"

#include <CLI/CLI.hpp>
#include <memory>

namespace wf::cli {

int OutlineFiles(const std::vector<std::string>& files, bool json, std::ostream& out,
                 std::ostream& err) {
    int result = 0;
    bool first = true;
    if (json) out << "[";
    for (const std::string& file : files) {
        TParsedFile parsed;
        if (!ParseFile(file, parsed, err)) {
            result = 1;
            continue;
        }
        const TDelphiModuleExplorer& explorer = parsed.Explorer;
        const bool lfText = parsed.Loaded.decoded->text.find('\r') == std::string::npos;
        if (json) {
            out << (first ? "\n" : ",\n");
            WriteModelJson(out, file, EncodingName(parsed.Loaded.decoded->encoding),
                           *explorer.Module(), explorer.Messages(), lfText);
        } else {
            out << "== " << file << "\n"
                << DumpModelText(*explorer.Module(), explorer.Messages(), file);
        }
        first = false;
        out.flush();
    }
    if (json) out << (first ? "]\n" : "\n]\n");
    return result;
}

void AddOutlineCommand(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand("outline", "Print every item of the code model of Pascal units");
    auto files = std::make_shared<std::vector<std::string>>();
    auto json = std::make_shared<bool>(false);
    cmd->add_option("files", *files, "Units, programs or packages to read")->required();
    cmd->add_flag("--json", *json, "Print the models as JSON");
    cmd->callback(
        [files, json, &exitCode] { exitCode = OutlineFiles(*files, *json, std::cout, std::cerr); });
}

} // namespace wf::cli
