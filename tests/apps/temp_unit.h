#pragma once
// A unit written to a file of its own for one test, removed afterwards; the editing commands
// are registered, since they take file names.
#include "editing/pascal/pascal_module_editor.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <string>

namespace wf::cli {

struct TempUnit {
    test::TTempFolder folder{"unit"};
    std::filesystem::path path;
    explicit TempUnit(const std::string& text) {
        RegisterPascalExplorer();
        RegisterPascalEditor();
        path = folder.Write("U.pas", text);
    }
    std::string Read() const { return test::ReadFile(path.string()); }
};

} // namespace wf::cli
