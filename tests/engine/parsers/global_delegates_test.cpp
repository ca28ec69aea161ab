// The global delegates are read once and then shared by parsers on several threads.
#include "parser_fixture.h"

#include <atomic>
#include <thread>

namespace wf::test {
namespace {

const char* kUnit = R"(unit Hooks;
interface
type
  THooked = class
  private
    FHook: THookProc;
  public
    property Hook: THookProc read FHook write FHook;
  end;
implementation
end.
)";

TEST(GlobalDelegatesTest, ParsersOnSeveralThreadsShareOneReadOfTheSource) {
    std::atomic<int> reads{0};
    SetGlobalDelegatesSource([&] {
        ++reads;
        return std::string("THookProc = procedure (Sender: TObject) of object;\n");
    });
    std::atomic<int> events{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 5; ++i)
                if (Parse(kUnit).Find("THooked.Hook")->Kind() == ckEvent) ++events;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(events, 20);
    EXPECT_EQ(reads, 1);

    // A reload asks the source again; without a source the built-in default applies.
    SetGlobalDelegatesSource(nullptr);
    EXPECT_EQ(Parse(kUnit).Find("THooked.Hook")->Kind(), ckProperty);
    EXPECT_TRUE(IsGlobalDelegate("tnotifyevent"));
}

} // namespace
} // namespace wf::test
