#include "edit_session.h"
#include "options_command.h"

#include "common/text.h"

#include <gtest/gtest.h>
#include <sstream>

namespace wf::cli {
namespace {

// Every name that --option takes is listed, with the value an override gave it.
TEST(OptionsCommand, ListsTheOverridableOptionsWithTheirValues) {
    LoadEditingSettings({});
    std::ostringstream before;
    PrintEditingOptions(before);
    TEditCommandOptions options;
    options.Overrides = {"ClassImplSortMode=moName", "AddToDoItem=False"};
    LoadEditingSettings(options);
    std::ostringstream out;
    PrintEditingOptions(out);
    const std::string text = out.str();
    // The options are global: the other commands' tests expect them as they were.
    TEditCommandOptions restore;
    for (const std::string& line : SplitLines(before.str()))
        if (line.find('=') != std::string::npos) restore.Overrides.push_back(line);
    LoadEditingSettings(restore);
    EXPECT_TRUE(text.starts_with("[Sorting]\n")) << text;
    EXPECT_NE(text.find("\nClassImplSortMode=moName\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n[Editing]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nAddToDoItem=False\n"), std::string::npos) << text;
}

} // namespace
} // namespace wf::cli
