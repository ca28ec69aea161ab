#include "host/environment.h"

#include <cstdlib>

namespace wf {

std::optional<std::string> EnvironmentVariable(const std::string& name) {
    if (const char* value = std::getenv(name.c_str())) return std::string(value);
    return std::nullopt;
}

} // namespace wf
