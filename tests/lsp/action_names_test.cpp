// The server is generic over the editing commands: it dispatches by the command table's handling
// and the registry, so no action name is written in its sources.
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

namespace wf::lsp {
namespace {

TEST(ServerSources, NameNoAction) {
    const std::filesystem::path folder =
        std::filesystem::path(WF_TEST_DATA_DIR).parent_path().parent_path() / "src" / "lsp";
    const std::regex action(R"re("(Qor\w*Action|\w*RookExplorerAction)")re");
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string text = test::ReadFile(entry.path().string());
        ++read;
        std::smatch found;
        EXPECT_FALSE(std::regex_search(text, found, action))
            << entry.path().filename().string() << " names " << found.str();
    }
    EXPECT_GT(read, 0) << "no sources in " << folder;
}

} // namespace
} // namespace wf::lsp
