#pragma once
// Expansion of "$(NAME)" variables in search paths and option values.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wf {

using TVariableLookup = std::function<std::optional<std::string>(const std::string& name)>;

// Replaces each "$(NAME)" whose name `lookup` knows; unknown variables stay as written so
// that a broken path still shows where it came from. Expansion is not recursive.
std::string ExpandVariables(const std::string& text, const TVariableLookup& lookup);

// Splits a ";"-separated search path, expands each entry, trims it and drops empty entries.
// Backslashes become slashes; a relative entry is made absolute against `baseDir` when given.
std::vector<std::string> ExpandSearchPath(const std::string& path, const TVariableLookup& lookup,
                                          const std::string& baseDir = {});

} // namespace wf
