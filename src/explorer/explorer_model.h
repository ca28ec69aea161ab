#pragma once
// The explorer window without its widgets: the tree of the current module's containers and the
// member list of the selected one, rebuilt after every re-parse while the user's expansion,
// selection and scroll position survive, and kept in step with the editor position.
#include "editing/display/display_cache.h"
#include "engine/model/messages_item.h"
#include "explorer/explorer_options.h"
#include "explorer/members_view_builder.h"
#include "explorer/reference_items.h"
#include "explorer/tree_state.h"
#include "explorer/view_model.h"
#include "settings/rook_options.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wf {

class TModuleItem;
class TPascalSortingOptions;

class TExplorerModel {
public:
    TExplorerModel(TRookOptions& options, TExplorerFormState& state, TSearchBarOptions& search);
    ~TExplorerModel();
    TExplorerModel(const TExplorerModel&) = delete;
    TExplorerModel& operator=(const TExplorerModel&) = delete;

    // Rebuilds both views from a module (null when it could not be parsed) and its parser
    // messages. The model must outlive the views until the next refresh.
    void Refresh(TModuleItem* module, TMessagesItem* parserMessages);

    // Selects a tree node (null clears) and lists its members.
    void SelectNode(TExplorerNode* node);
    // Lists the members of the selected node again, keeping the selected row when it is still
    // there; while the filter-change lock is held this waits for the last unlock.
    void FilterChange();
    void BeginFilterChange() { ++filterLock_; }
    void EndFilterChange();
    void SetSearchText(std::string text);
    const std::string& SearchText() const { return searchText_; }
    void SetRearrangeMode(TRearrangeMode mode);
    TRearrangeMode RearrangeMode() const { return rearrange_; }
    void SelectRow(int row);

    // Selects the container and member under a model position (line 0-based, column 1-based).
    // `automatic` is the editor following the cursor: it does nothing while a hints node is
    // selected and never widens the filters. False when nothing could be selected; the
    // selection is then as it was.
    bool Locate(int32_t line, int32_t col, bool automatic = false);
    // The model item under a position with implementations replaced by their declarations, and
    // its container (module, namespace, enumeration or type).
    static TCodeItem* ItemAtPosition(TModuleItem& module, int32_t line, int32_t col,
                                     TCodeItem** container = nullptr);

    TExplorerTree& Tree() { return tree_; }
    const TExplorerTree& Tree() const { return tree_; }
    TExplorerList& List() { return list_; }
    const TExplorerList& List() const { return list_; }
    TExplorerTreeState& TreeState() { return treeState_; }
    TModuleItem* Module() const { return module_; }
    TMessagesItem& DisplayErrors() { return displayErrors_; }
    TMessagesItem& Hints() { return hints_; }
    // The item of the selected row, else of the selected node.
    TCodeItem* SelectedItem() const;
    TCodeItem* SelectedContainer() const { return tree_.Selected ? tree_.Selected->Data : nullptr; }
    TRookOptions& Options() const { return options_; }
    TExplorerFormState& FormState() const { return state_; }
    TSearchBarOptions& SearchOptions() const { return search_; }

    // Optional: the designer's known classes, the sorting options whose hints fill the hints
    // node, and the event dispatch prefix of the language preferences.
    std::function<bool(const std::string&)> Designer;
    const TPascalSortingOptions* SortingOptions = nullptr;
    std::string EventDispatchPrefix;
    // How many tree rebuilds ran; a refresh requested while one runs is dropped.
    int RefreshCount() const { return refreshCount_; }

private:
    void FillDetails();
    void SelectDefault();
    TExplorerReferenceItem* MakeDisplayItem(TReferenceKind kind);
    void RememberCategory(const TExplorerNode* node);
    std::string RowKey(const TExplorerRow& row) const;

    TRookOptions& options_;
    TExplorerFormState& state_;
    TSearchBarOptions& search_;
    TExplorerTree tree_;
    TExplorerList list_;
    TExplorerTreeState treeState_;
    TDisplayCache cache_;
    TMessagesItem displayErrors_;
    TMessagesItem hints_;
    std::vector<std::unique_ptr<TExplorerReferenceItem>> displayItems_;
    TModuleItem* module_ = nullptr;
    TMessagesItem* parserMessages_ = nullptr;
    std::string searchText_;
    TRearrangeMode rearrange_ = rmNormal;
    int updateLock_ = 0;
    int filterLock_ = 0;
    bool filterPending_ = false;
    int refreshCount_ = 0;
    int searchObserver_ = 0;
    std::unique_ptr<TRookOptionsObserver> optionsObserver_;
};

} // namespace wf
