#pragma once
// One message of a command in the form that editors and build logs recognise:
// "FILE:LINE:COL: SEVERITY: TEXT".
#include <cstdint>
#include <string>
#include <string_view>

namespace wf::cli {

// "error", "warning" or "hint".
std::string_view SeverityName(uint8_t severity);

// The parser's text ends in " in line L col C"; the position is already in front, so that tail
// is dropped when it repeats the message's own position.
std::string FormatDiagnostic(std::string_view file, int line, int col, uint8_t severity,
                             std::string_view text);

} // namespace wf::cli
