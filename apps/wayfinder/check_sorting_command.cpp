#include "check_sorting_command.h"

#include "edit_session.h"
#include "editing/sorting_hints.h"
#include "editing/sorting_options.h"
#include "engine/model/messages_item.h"
#include "engine/model/module_item.h"
#include "parsed_file.h"

#include <iostream>

namespace wf::cli {

namespace {

struct TCheckArgs {
    std::vector<std::string> Files;
    TEditCommandOptions Edit;
};

// 0 when every file is sorted, 1 when a file has a hint or could not be read.
int CheckFiles(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
    int result = 0;
    for (const std::string& file : files) {
        TParsedFile parsed;
        if (!ParseFile(file, parsed, err)) {
            result = 1;
            continue;
        }
        auto module = parsed.Explorer.TakeModule();
        TMessagesItem hints;
        TSortingHintsExtractor extractor(PascalSortingOptions());
        if (extractor.CheckSorted(*module, hints, true) > 0) result = 1;
        for (const auto& m : hints.MessageList())
            out << file << ":" << m.Line << ": " << m.Text << "\n";
    }
    return result;
}

} // namespace

void AddCheckSortingCommand(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand("check-sorting", "List the classes that are not sorted");
    auto args = std::make_shared<TCheckArgs>();
    cmd->add_option("files", args->Files, "Units to check")->required();
    cmd->add_option("--option", args->Edit.Overrides, "Override a sorting option")
        ->type_name("NAME=VALUE");
    cmd->callback([args, &exitCode] {
        LoadEditingSettings(args->Edit);
        exitCode = CheckFiles(args->Files, std::cout, std::cerr);
    });
}

} // namespace wf::cli
