// wayfinder: explores and changes Delphi source through its structure.
#include "apply_command.h"
#include "check_command.h"
#include "check_sorting_command.h"
#include "deps_command.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "explore_command.h"
#include "host/global_delegates_file.h"
#include "host/host_platform.h"
#include "lsp_command.h"
#include "options_command.h"
#include "outline_command.h"
#include "settings/folders.h"
#include "sort_command.h"
#include "uses_command.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

namespace {

// "wayfinder bogus" names no command: say so, rather than that a command is missing.
bool IsUnknownCommand(CLI::App& app, int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') return false;
    const std::string name = argv[1];
    for (const CLI::App* sub : app.get_subcommands({}))
        if (sub->get_name() == name) return false;
    std::string names;
    for (const CLI::App* sub : app.get_subcommands({}))
        names += (names.empty() ? "" : ", ") + sub->get_name();
    std::cerr << "wayfinder: unknown command \"" << name << "\"; commands: " << names
              << "\nRun 'wayfinder help' for more information.\n";
    return true;
}

void AddHelpCommand(CLI::App& app) {
    auto topic = std::make_shared<std::string>();
    CLI::App* cmd = app.add_subcommand("help", "Show this help, or the help of a command");
    cmd->add_option("COMMAND", *topic, "The command to explain");
    cmd->callback([&app, topic] {
        if (topic->empty()) {
            // App::help would show the selected subcommand, which is this one.
            std::cout << app.get_formatter()->make_help(&app, app.get_name(),
                                                        CLI::AppFormatMode::Normal);
            return;
        }
        CLI::App* sub = nullptr;
        try {
            sub = app.get_subcommand(*topic);
        } catch (const CLI::OptionNotFound&) {
            throw CLI::ValidationError("COMMAND", "unknown command \"" + *topic + "\"");
        }
        std::cout << sub->help();
    });
}

} // namespace

int main(int argc, char** argv) {
    wf::RegisterPascalExplorer();
    // The user's data files (such as global_delegates.txt) live in the application-data folder.
    // Built on first use, silently: most commands never need them, and the platform opens the
    // settings files, whose problems the commands that use settings report themselves.
    wf::InstallGlobalDelegatesFile([] {
        static wf::THostPlatform platform(
            wf::THostFolders::FromEnvironment(), [](const std::string&) {},
            /*savesSettings=*/false);
        static wf::TSettingsFolders folders(platform);
        std::string dir = folders.AppDataDir();
        if (!dir.empty() && dir.back() == '/') dir.pop_back();
        return dir;
    });
    CLI::App app{"wayfinder - explore and change Delphi source through its structure"};
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("wayfinder ") + WF_VERSION);
    int exitCode = 0;
    wf::cli::AddExploreCommand(app, exitCode);
    wf::cli::AddOutlineCommand(app, exitCode);
    wf::cli::AddDepsCommand(app, exitCode);
    wf::cli::AddSortCommand(app, exitCode);
    wf::cli::AddApplyCommand(app, exitCode);
    wf::cli::AddCheckSortingCommand(app, exitCode);
    wf::cli::AddCheckCommand(app, exitCode);
    wf::cli::AddUsesCommand(app, exitCode);
    wf::cli::AddOptionsCommand(app, exitCode);
    wf::cli::AddLspCommand(app, exitCode);
    AddHelpCommand(app);
    if (IsUnknownCommand(app, argc, argv)) return 2;
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    }
    return exitCode;
}
