#pragma once
// Messages as text for the transport. The same text as nlohmann's dump (no indentation, UTF-8
// kept, invalid UTF-8 replaced), written several times faster: a documentSymbol answer of a
// large unit is more than a megabyte, and the client waits for it.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace wf::lsp {

std::string JsonText(const nlohmann::json& value);

} // namespace wf::lsp
