/*
 * Formats compiler-style diagnostic lines. The general form leaves out position parts below 1. The
 * parser-message form maps the severity to a level, strips the repeated position tail, and then
 * delegates to the general form.
 */
#include "diagnostics.h"

namespace wf::cli {

namespace {
const char* LevelText(TDiagnosticLevel level) {
    switch (level) {
    case TDiagnosticLevel::Error: return "error";
    case TDiagnosticLevel::Warning: return "warning";
    case TDiagnosticLevel::Note: return "note";
    }
    // Reached only for a value outside the three enumerators, which is reported as an error.
    return "error";
}
} // namespace

std::string Diagnostic(std::string_view file, int line, int col, TDiagnosticLevel level,
                       std::string_view text) {
    std::string out(file);
    if (line > 0) {
        out += ":" + std::to_string(line);
        if (col > 0) out += ":" + std::to_string(col);
    }
    out += ": ";
    out += LevelText(level);
    out += ": ";
    out += text;
    return out;
}

std::string Diagnostic(std::string_view file, const TMessageDetails& message) {
    std::string_view text = message.Text;
    const std::string suffix =
        " in line " + std::to_string(message.Line) + " col " + std::to_string(message.Col);
    // The strict size check keeps a text that is exactly the suffix, so the message never becomes
    // empty.
    if (text.size() > suffix.size() && text.ends_with(suffix)) text.remove_suffix(suffix.size());
    const TDiagnosticLevel level = message.Severity == msError     ? TDiagnosticLevel::Error
                                   : message.Severity == msWarning ? TDiagnosticLevel::Warning
                                                                   : TDiagnosticLevel::Note;
    return Diagnostic(file, message.Line, message.Col, level, text);
}

} // namespace wf::cli
