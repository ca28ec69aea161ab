#pragma once
// printf-style formatting, so that the system's "%s ... %d" message texts are used as they stand.
#include <fmt/printf.h>
#include <string>

namespace wf {

template <typename... Args> std::string Format(std::string_view fmtText, const Args&... args) {
    return fmt::sprintf(fmtText, args...);
}

} // namespace wf
