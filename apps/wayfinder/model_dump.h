#pragma once
// Prints a module's code model for people (an indented outline) and for tools (JSON).
#include "engine/model/messages_item.h"
#include "engine/model/module_item.h"

#include <nlohmann/json.hpp>
#include <string>

namespace wf::cli {

// Lines are shown 1-based, columns as in the model (1-based).
std::string DumpModelText(const TModuleItem& module, const TMessagesItem& messages);
nlohmann::ordered_json DumpModelJson(const TModuleItem& module, const TMessagesItem& messages);

} // namespace wf::cli
