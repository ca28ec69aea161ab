/*
 * Registers the options subcommand, which prints the sorting and the editing option objects as
 * Name=Value lines. The callback loads the editing settings with any --option overrides first, so
 * the values shown are the ones a sort or uses run would take.
 */
#include "options_command.h"

#include "edit_session.h"
#include "editing/framework/module_editor_options.h"
#include "editing/pascal/sorting/sorting_options.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

namespace wf::cli {

void PrintEditingOptions(std::ostream& out) {
    // The order here is the order of the output; a blank line goes between the groups.
    const std::pair<const char*, const TPersistent*> groups[] = {
        {"Sorting", &PascalSortingOptions()},
        {"Editing", &TModuleEditorOptions::ForLanguage(lanPascal)},
    };
    bool first = true;
    for (const auto& [caption, object] : groups) {
        out << (first ? "" : "\n") << "[" << caption << "]\n";
        first = false;
        for (const TPropertyInfo& p : object->Properties())
            out << p.Name << "=" << p.GetText(*object) << "\n";
    }
}

void AddOptionsCommand(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<TEditCommandOptions>();
    CLI::App* cmd = app.add_subcommand(
        "options", "List the options that sort and uses take with --option, with their values");
    cmd->add_option("--option", options->Overrides, "Show the values with this override applied")
        ->type_name("NAME=VALUE");
    cmd->callback([options, &exitCode] {
        LoadEditingSettings(*options);
        PrintEditingOptions(std::cout);
        exitCode = 0;
    });
}

} // namespace wf::cli
