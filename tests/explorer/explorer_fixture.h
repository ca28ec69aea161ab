#pragma once
// An explorer over a parsed unit, with options of its own, and the tree as indented text.
#include "editing/pascal/pascal_unit_fixture.h"
#include "explorer/explorer_model.h"

#include <memory>
#include <string>

namespace wf::testing {

struct ExplorerFixture {
    TRookOptions options;
    TExplorerFormState state;
    TSearchBarOptions search;
    std::unique_ptr<TDelphiModuleExplorer> parser;
    std::unique_ptr<TModuleItem> module;
    std::unique_ptr<TExplorerModel> explorer;

    explicit ExplorerFixture(TContentsDisplayMode mode = dmCode) {
        options.SetContentsDisplayMode(mode);
        explorer = std::make_unique<TExplorerModel>(options, state, search);
    }
    // Parses the text and refreshes the views, as a re-parse in the editor does.
    void Load(const std::string& text) {
        RegisterPascalExplorer();
        auto next = std::make_unique<TDelphiModuleExplorer>();
        next->Explore(nullptr, false, text);
        auto nextModule = next->TakeModule();
        explorer->Refresh(nextModule.get(), &next->Messages());
        module = std::move(nextModule); // the old model goes only after the refresh
        parser = std::move(next);
    }
    // One line per node: two spaces per level, then the text.
    std::string Outline() const {
        std::string out;
        explorer->Tree().ForEach([&](TExplorerNode& n) {
            out += std::string(size_t(n.Level()) * 2, ' ') + n.Text + "\n";
            return true;
        });
        return out;
    }
    std::string Rows() const {
        std::string out;
        for (const TExplorerRow& r : explorer->List().Rows)
            out += (r.Indented ? "  " : "") + (r.Item ? r.Item->Name() : r.Text) + "\n";
        return out;
    }
    TExplorerNode* Node(const std::string& text) { return explorer->Tree().FindByText(text); }
    std::string SelectedRow() const {
        const auto& list = explorer->List();
        if (list.Selected < 0) return "(none)";
        const TExplorerRow& r = list.Rows[size_t(list.Selected)];
        return r.Item ? r.Item->Name() : r.Text;
    }
};

} // namespace wf::testing
