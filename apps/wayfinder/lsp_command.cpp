#include "lsp_command.h"

#include "host/host_folders.h"
#include "host/host_platform.h"
#include "host/memory_tuning.h"
#include "lsp/language_server.h"
#include "lsp/user_message_relay.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace wf::cli {

void AddLspCommand(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand("lsp", "Serve editors as a language server on standard input "
                                          "and output");
    cmd->callback([&exitCode] {
        // Unsynchronised streams buffer their input, which lets the server see what already
        // arrived (a cancellation behind its request).
        std::ios::sync_with_stdio(false);
        std::cin.tie(nullptr);
        KeepFreedMemoryForReuse();
        // Settings problems go to the editor, and to standard error for its log.
        lsp::TUserMessageRelay relay;
        THostPlatform settings(THostFolders::FromEnvironment(), [&relay](const std::string& text) {
            std::cerr << "wayfinder: " << text << "\n";
            relay.Show(text);
        });
        lsp::TLanguageServer server(&settings);
        relay.Attach(server);
        exitCode = server.Run(std::cin, std::cout);
    });
}

} // namespace wf::cli
