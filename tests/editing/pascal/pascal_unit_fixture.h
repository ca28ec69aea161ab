#pragma once
// A parsed Delphi unit in a line list with a Pascal editor over it, for the editing tests. The
// sorting options are the fixture's own, so tests may change them freely.
#include "editing/framework/string_list.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/sorting/sorting_hints.h"
#include "editing/pascal/sorting/sorting_options.h"
#include "editing/sync/edit_synchronizer.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "engine/model/messages_item.h"
#include "engine/model/module_item.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace wf::testing {

inline std::unique_ptr<TModuleItem> ParseUnit(const std::string& text) {
    RegisterPascalExplorer();
    TDelphiModuleExplorer explorer;
    explorer.Explore(nullptr, false, text);
    return explorer.TakeModule();
}

struct PascalUnit {
    TStringList lines;
    std::unique_ptr<TModuleItem> module;
    TStringsSynchronizer sync{lines};
    TPascalSortingOptions sorting;
    std::unique_ptr<TPascalModuleEditor> editor;

    explicit PascalUnit(const std::string& text) {
        RegisterPascalEditor();
        lines.SetText(text);
        module = ParseUnit(text);
        editor = std::make_unique<TPascalModuleEditor>(module.get(), sync);
        editor->SetSortingOptions(&sorting);
    }
    // A class-like type of the unit by name.
    TCodeItem& Class(const std::string& name) {
        for (TCodeItem* c : TSortingHintsExtractor::ClassLikeTypes(*module))
            if (c->Name() == name) return *c;
        throw std::runtime_error("no class " + name);
    }
    // The first item of the kinds with the name.
    TCodeItem* Find(const std::string& name, TCodeItemKinds kinds) {
        TCodeItemList all;
        module->CollectItems(all, kinds);
        for (TCodeItem* c : all)
            if (c->Name() == name) return c;
        return nullptr;
    }
    // The edited text parsed again; every parser error fails the test.
    std::unique_ptr<TModuleItem> Reparse() {
        TDelphiModuleExplorer explorer;
        explorer.Explore(nullptr, false, lines.Text());
        for (const auto& m : explorer.Messages().MessageList())
            EXPECT_NE(m.Severity, msError) << m.Text << "\n" << lines.Text();
        return explorer.TakeModule();
    }
};

} // namespace wf::testing
