#include "explore_command.h"

#include "model_dump.h"
#include "parsed_file.h"

#include <memory>

namespace wf::cli {

int ExploreFiles(const std::vector<std::string>& files, bool json, std::ostream& out,
                 std::ostream& err) {
    int result = 0;
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (const std::string& file : files) {
        TParsedFile parsed;
        if (!ParseFile(file, parsed, err)) {
            result = 1;
            continue;
        }
        const TDelphiModuleExplorer& explorer = parsed.Explorer;
        if (json) {
            auto j = DumpModelJson(*explorer.Module(), explorer.Messages());
            nlohmann::ordered_json entry;
            entry["file"] = file;
            entry["encoding"] = EncodingName(parsed.Loaded.decoded->encoding);
            entry.update(j);
            all.push_back(std::move(entry));
        } else {
            out << "== " << file << "\n" << DumpModelText(*explorer.Module(), explorer.Messages());
        }
    }
    if (json) out << all.dump(2) << "\n";
    return result;
}

void AddExploreCommand(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand("explore", "Print the code model of Pascal units");
    auto files = std::make_shared<std::vector<std::string>>();
    auto json = std::make_shared<bool>(false);
    cmd->add_option("files", *files, "Units, programs or packages to read")->required();
    cmd->add_flag("--json", *json, "Print the models as JSON");
    cmd->callback(
        [files, json, &exitCode] { exitCode = ExploreFiles(*files, *json, std::cout, std::cerr); });
}

} // namespace wf::cli
