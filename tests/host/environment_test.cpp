/*
 * Tests that EnvironmentSwitch is on for any non-empty value of the variable, including "0", and
 * off when the variable is unset or empty. EnvironmentVariable reports presence alone, so an empty
 * value still counts as set.
 */
#include "host/environment.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace wf {
namespace {

TEST(Environment, SwitchIsOnWhenSetToSomething) {
    const char* name = "WAYFINDER_TEST_SWITCH";
    struct Case {
        const char* Value; // nullptr: not set
        bool On;
    };
    for (const Case& c :
         {Case{nullptr, false}, Case{"", false}, Case{"1", true}, Case{"0", true}}) {
        if (c.Value)
            ::setenv(name, c.Value, 1);
        else
            ::unsetenv(name);
        EXPECT_EQ(EnvironmentSwitch(name), c.On) << (c.Value ? c.Value : "(not set)");
        EXPECT_EQ(EnvironmentVariable(name).has_value(), c.Value != nullptr);
    }
    ::unsetenv(name);
}

} // namespace
} // namespace wf
