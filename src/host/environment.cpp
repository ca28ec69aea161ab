/*
 * Reads process environment variables with std::getenv, copying each value into a string the
 * caller owns.
 */
#include "host/environment.h"

#include <cstdlib>

namespace wf {

std::optional<std::string> EnvironmentVariable(const std::string& name) {
    if (const char* value = std::getenv(name.c_str())) return std::string(value);
    return std::nullopt;
}

bool EnvironmentSwitch(const std::string& name) {
    const std::optional<std::string> value = EnvironmentVariable(name);
    return value && !value->empty();
}

} // namespace wf
