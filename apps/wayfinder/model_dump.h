#pragma once
// Prints a module's code model for people (an indented outline) and for tools (JSON).
#include "engine/model/messages_item.h"
#include "engine/model/module_item.h"
#include "item_end.h"

#include <ostream>
#include <string>
#include <string_view>

namespace wf::cli {

// Lines are shown 1-based, columns as in the model (1-based); an item's end is on its last
// character; the messages follow as "FILE:LINE:COL: error: text".
std::string DumpModelText(const TModuleItem& module, const TMessagesItem& messages,
                          const TItemEndFinder& ends, std::string_view file);
// One element of the outline's JSON array ({"file", "encoding", "module", "messages"}), written
// as it is produced. `lfText`: the file ends its lines with LF alone, so texts drop the CR of
// lines the model joined with CRLF.
void WriteModelJson(std::ostream& out, const std::string& file, std::string_view encoding,
                    const TModuleItem& module, const TMessagesItem& messages, bool lfText,
                    const TItemEndFinder& ends);

} // namespace wf::cli
