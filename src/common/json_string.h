#pragma once
// JSON strings written straight into a buffer, byte for byte as nlohmann's dump() writes them
// (UTF-8 kept as it is), without building a library value per string.
#include <string>
#include <string_view>

namespace wf {

// Appends `text`, which must be valid UTF-8, as a quoted JSON string: `"` and `\` escaped, the
// two-letter escapes for \b \f \n \r \t, \u00xx (lower-case hex) for the other control characters.
void AppendJsonString(std::string& out, std::string_view text);

} // namespace wf
