#pragma once
// A unit written to a file of its own for one test, removed afterwards; the editing commands
// are registered, since they take file names.
#include "editing/pascal/pascal_module_editor.h"
#include "engine/explorers/pascal/delphi_module_explorer.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace wf::cli {

struct TempUnit {
    std::filesystem::path path;
    explicit TempUnit(const std::string& text) {
        RegisterPascalExplorer();
        RegisterPascalEditor();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               ("wf_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                test->test_suite_name() + "_" + test->name() + ".pas");
        std::ofstream(path, std::ios::binary) << text;
    }
    ~TempUnit() { std::filesystem::remove(path); }
    std::string Read() const {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
};

} // namespace wf::cli
