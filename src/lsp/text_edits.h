#pragma once
// The smallest run of whole lines that turns one text into another, as one protocol TextEdit.
#include "lsp/positions.h"

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace wf::lsp {

// One TextEdit {range, newText} that replaces the lines where `before` and `after` differ;
// null when they are equal.
nlohmann::json LineRangeEdit(const std::string& before, const std::string& after,
                             TPositionEncoding encoding);

} // namespace wf::lsp
