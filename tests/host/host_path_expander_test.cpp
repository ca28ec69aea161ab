#include "analysis/path_expander.h"
#include "host/workspace.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace wf {
namespace {

// The dependency analyzer expands search paths through the host: its variables first, then the
// environment; unknown variables stay as written.
TEST(HostPathExpander, HostVariablesThenEnvironment) {
    THostWorkspace host;
    host.SetVariable("BDS", "/opt/delphi");
    ::setenv("WF_TEST_LIBS", "/srv/libs", 1);
    THostPathExpander expander(*host.IdeServices());
    EXPECT_EQ(expander.Expand("$(BDS)/source/rtl", {}), "/opt/delphi/source/rtl");
    EXPECT_EQ(expander.Expand("$(WF_TEST_LIBS)/x;$(NOPE)", {}), "/srv/libs/x;$(NOPE)");
}

} // namespace
} // namespace wf
