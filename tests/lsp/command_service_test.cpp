#include "expert/command_table.h"
#include "lsp/command_service.h"

#include <gtest/gtest.h>

namespace wf::lsp {
namespace {

// The commands the server announces are the ones the table marks live, and each of them runs.
TEST(CommandServiceTest, CarriesOutExactlyTheLiveCommands) {
    int live = 0;
    for (const TCommandInfo& c : CommandTable()) {
        EXPECT_EQ(TCommandService::Handles(c.Name), c.Live) << c.Name;
        live += c.Live;
    }
    EXPECT_GT(live, 0);
}

} // namespace
} // namespace wf::lsp
