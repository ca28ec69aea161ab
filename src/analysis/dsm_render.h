#pragma once
// The dependency structure matrix as text for a terminal and as a self-contained HTML page.
#include "analysis/dsm.h"

#include <string>

namespace wf {

// One row per unit: its number, name and one cell per column: "+" interface use, "-"
// implementation use, "!" marks a use that closes a cycle, "o" a unit using itself, "\" the
// diagonal, "." nothing. A legend follows.
std::string RenderDsmText(const TStructureGraph& graph);

// A page with the matrix (cell marks, colours and hints as the dependency window shows them,
// unit names as column headers) that opens in any browser without other files.
std::string RenderDsmHtml(const TStructureGraph& graph, const std::string& title);

} // namespace wf
