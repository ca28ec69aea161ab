// The parser on many threads at once: every process-wide table it reads (keywords, explorer
// options, the global delegate names loaded on first use) must stand concurrent first use.
// Run under ThreadSanitizer by `make test-tsan`.
#include "common/text_loading.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "engine/model/messages_item.h"
#include "engine/model/module_item.h"
#include "host/global_delegates_file.h"
#include "host/ordered_runner.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace wf {
namespace {

// A short summary of a parse: enough to see that a thread read the unit as one thread does.
std::string Summary(const std::string& text) {
    TDelphiModuleExplorer explorer;
    explorer.Explore(nullptr, false, text);
    std::string s;
    std::function<void(const TCodeItem&, int)> walk = [&](const TCodeItem& item, int depth) {
        s += std::string(size_t(depth), ' ') + std::to_string(int(item.Kind())) + " " +
             item.Name() + "\n";
        for (int i = 0; i < item.ChildCount(); ++i) walk(*item.Child(i), depth + 1);
    };
    walk(*explorer.Module(), 0);
    for (const auto& m : explorer.Messages().MessageList()) s += m.Text + "\n";
    return s;
}

TEST(ParallelParse, ManyUnitsOnManyThreadsReadAsOnOne) {
    // Fresh data folder: the first parses race to load the global delegate names.
    test::TTempFolder folder("parallel-parse");
    const std::string home = folder.File("home");
    InstallGlobalDelegatesFile([home] { return home; });
    ReloadGlobalDelegates();
    RegisterPascalExplorer();

    std::vector<std::string> texts;
    for (const auto& e : std::filesystem::recursive_directory_iterator(WF_SAMPLES_DIR))
        if (e.path().extension() == ".pas")
            texts.push_back(LoadTextFile(e.path().string()).decoded->text);
    // A unit whose event property is typed by a global delegate, and one with syntax errors.
    texts.push_back("unit U; interface type TC = class published\n"
                    "  property OnGo: TNotifyEvent read FGo; end; implementation end.");
    texts.push_back("unit Broken; interface type TC = class procedure ; end; implementation\n"
                    "procedure X; begin if then end; end.");
    ASSERT_GE(texts.size(), 6u);

    const size_t rounds = 40, count = texts.size() * rounds;
    std::vector<std::string> expected;
    std::vector<std::string> parallel(count);
    RunOrdered<std::string>(
        count, 4, [&](size_t i) { return Summary(texts[i % texts.size()]); },
        [&](size_t i, std::string& s) { parallel[i] = std::move(s); });
    for (const std::string& text : texts) expected.push_back(Summary(text));
    for (size_t i = 0; i < count; ++i)
        ASSERT_EQ(parallel[i], expected[i % texts.size()]) << "item " << i;
    EXPECT_NE(expected[texts.size() - 2].find("OnGo"), std::string::npos);
    SetGlobalDelegatesSource(nullptr);
    ReloadGlobalDelegates();
}

} // namespace
} // namespace wf
