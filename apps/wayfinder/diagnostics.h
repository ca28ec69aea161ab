#pragma once
// Messages in the form compilers use, "FILE:LINE:COL: error: text", so that editors and CI
// annotate the place they are about.
#include "engine/model/messages_item.h"

#include <string>
#include <string_view>

namespace wf::cli {

enum class TDiagnosticLevel { Error, Warning, Note };

// Line and column count from 1; a position part below 1 is left out ("FILE: error: text").
std::string Diagnostic(std::string_view file, int line, int col, TDiagnosticLevel level,
                       std::string_view text);
// A parser message: its severity as the level (hints become notes), and its text without the
// " in line L col C" that repeats the position.
std::string Diagnostic(std::string_view file, const TMessageDetails& message);

} // namespace wf::cli
