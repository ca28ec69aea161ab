#pragma once
// A throw-away folder of source files for analyzer tests.
#include "analysis/dependency_analyzer.h"
#include "support/temp_folder.h"

#include <string>

namespace wf::test {

class TempProject {
public:
    // Writes a file (folders created as needed) and returns its full path.
    std::string Write(const std::string& relative, const std::string& text) {
        return folder_.Write(relative, text);
    }
    std::string Path(const std::string& relative) const { return folder_.File(relative); }
    std::string Root() const { return folder_.Path(); }

private:
    TTempFolder folder_{"project"};
};

// "A,B" of the names in a list.
template <typename List> std::string Names(const List& list) {
    std::string s;
    for (const auto& item : list) {
        if (!s.empty()) s += ',';
        if constexpr (requires { item->Name; })
            s += item->Name;
        else
            s += item;
    }
    return s;
}

inline std::string UnitText(const std::string& name, const std::string& intfUses,
                            const std::string& implUses = {}) {
    std::string s = "unit " + name + ";\ninterface\n";
    if (!intfUses.empty()) s += "uses " + intfUses + ";\n";
    s += "implementation\n";
    if (!implUses.empty()) s += "uses " + implUses + ";\n";
    return s + "end.\n";
}

} // namespace wf::test
