/*
 * Replaces "$(NAME)" references in search path entries. The environment expander scans the entry
 * itself and looks each name up in Variables first, then through the Environment callback, then in
 * fixed defaults. The host expander hands the whole entry to the IDE services. Neither expander
 * uses the compiler version argument.
 */
#include "analysis/path_expander.h"

#include "ide/host_services.h"

#include "common/text.h"

#include <optional>

namespace wf {

std::string TEnvironmentPathExpander::Expand(const std::string& entry, TCompilerVersion) {
    auto lookup = [&](const std::string& name) -> std::optional<std::string> {
        // Names are compared ignoring case; when several keys differ only in case, the first one
        // in map order wins.
        for (const auto& [key, value] : Variables)
            if (SameText(key, name)) return value;
        if (Environment)
            if (auto value = Environment(name)) return value;
        if (SameText(name, "Platform")) return std::string("Win32");
        if (SameText(name, "Config")) return std::string("Debug");
        return std::nullopt;
    };
    std::string out;
    size_t i = 0;
    while (i < entry.size()) {
        size_t open = entry.find("$(", i);
        if (open == std::string::npos) break;
        // An unclosed "$(" ends the scan, and the rest of the entry is copied unchanged, so
        // "$(BDS" stays as written.
        size_t close = entry.find(')', open + 2);
        if (close == std::string::npos) break;
        out.append(entry, i, open - i);
        std::string name = entry.substr(open + 2, close - open - 2);
        if (auto value = lookup(name))
            out += *value; // not expanded again: a value never brings in new variables
        else
            out.append(entry, open, close - open + 1);
        i = close + 1;
    }
    out.append(entry, i);
    return out;
}

std::string THostPathExpander::Expand(const std::string& entry, TCompilerVersion) {
    return ide_.ExpandVariables(entry);
}

} // namespace wf
