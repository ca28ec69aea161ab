#pragma once
// A throw-away folder of source files for analyzer tests.
#include "analysis/dependency_analyzer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace wf::test {

class TempProject {
public:
    TempProject() {
        namespace fs = std::filesystem;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() / (std::string("wf_deps_") + info->test_suite_name() +
                                             "_" + info->name() + "_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~TempProject() { std::filesystem::remove_all(root_); }

    // Writes a file (folders created as needed) and returns its full path.
    std::string Write(const std::string& relative, const std::string& text) {
        auto p = root_ / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    std::string Path(const std::string& relative) const { return (root_ / relative).string(); }
    std::string Root() const { return root_.string(); }

private:
    std::filesystem::path root_;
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
