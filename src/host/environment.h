#pragma once
// The process environment, read only here; the layers below get it handed in.
#include <optional>
#include <string>

namespace wf {

// The variable's value; none when it is not set.
std::optional<std::string> EnvironmentVariable(const std::string& name);

// A switch of a program set in its environment (NO_COLOR and the like): true when the variable
// is set to anything but the empty string.
bool EnvironmentSwitch(const std::string& name);

} // namespace wf
