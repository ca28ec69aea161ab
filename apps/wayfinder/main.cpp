// wayfinder: explores and changes Delphi source through its structure.
#include "check_sorting_command.h"
#include "deps_command.h"
#include "engine/explorers/pascal/delphi_module_explorer.h"
#include "explore_command.h"
#include "outline_command.h"
#include "host/host_platform.h"
#include "settings/folders.h"
#include "sort_command.h"
#include "uses_command.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    wf::RegisterPascalExplorer();
    // The user's data files (such as global_delegates.txt) live in the application-data folder.
    wf::THostPlatform platform(wf::THostFolders::FromEnvironment());
    wf::TSettingsFolders folders(platform);
    wf::SetUserDataFolderProvider([&folders] {
        std::string dir = folders.AppDataDir();
        if (!dir.empty() && dir.back() == '/') dir.pop_back();
        return dir;
    });
    CLI::App app{"wayfinder - explore and change Delphi source through its structure"};
    app.require_subcommand(1);
    int exitCode = 0;
    wf::cli::AddExploreCommand(app, exitCode);
    wf::cli::AddOutlineCommand(app, exitCode);
    wf::cli::AddDepsCommand(app, exitCode);
    wf::cli::AddSortCommand(app, exitCode);
    wf::cli::AddCheckSortingCommand(app, exitCode);
    wf::cli::AddUsesCommand(app, exitCode);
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
