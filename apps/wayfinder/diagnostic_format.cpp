/*
 * Builds one "FILE:LINE:COL: SEVERITY: TEXT" line for a message. It names the severity and removes
 * the parser's position tail when that tail repeats the given line and column.
 */
#include "diagnostic_format.h"

#include "common/format.h"
#include "engine/model/messages_item.h"

namespace wf::cli {

std::string_view SeverityName(uint8_t severity) {
    switch (severity) {
    case msError: return "error";
    case msWarning: return "warning";
    // Any value other than msError and msWarning, hints included, is named "hint".
    default: return "hint";
    }
}

std::string FormatDiagnostic(std::string_view file, int line, int col, uint8_t severity,
                             std::string_view text) {
    const std::string tail = Format(" in line %d col %d", line, col);
    if (text.size() > tail.size() && text.substr(text.size() - tail.size()) == tail)
        text.remove_suffix(tail.size());
    std::string out;
    out.reserve(file.size() + text.size() + 32);
    out.append(file).append(":").append(std::to_string(line)).append(":");
    out.append(std::to_string(col)).append(": ").append(SeverityName(severity)).append(": ");
    out.append(text);
    return out;
}

} // namespace wf::cli
