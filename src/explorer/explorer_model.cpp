/*
 * Keeps the explorer's class tree and member list in step with a module. Refresh rebuilds the tree
 * through TClassTreeBuilder, adds the display-error, parser-message, hint and search nodes,
 * restores the saved expansion, and then restores the list selection by row key. FillDetails fills
 * the list from the selected container through the members view builder, and FilterChange refills
 * it while keeping the selected item. updateLock_ stops Refresh from running again inside itself
 * and stops SelectNode from recording categories during a rebuild. filterLock_ postpones
 * FilterChange until EndFilterChange. Locate turns an editor position into a tree node and a list
 * row.
 */
#include "explorer/explorer_model.h"

#include "editing/pascal/sorting/sorting_hints.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"
#include "engine/model/type_items.h"
#include "explorer/class_tree_builder.h"
#include "explorer/item_names.h"

#include <algorithm>

namespace wf {

namespace {

const char* ParserCategory(uint8_t level) {
    // Any level other than error or warning is filed under hints.
    return level == msError     ? "Parsing Errors"
           : level == msWarning ? "Parsing Warnings"
                                : "Parsing Hints";
}

// A routine's implementation stands for its declaration in the views.
TCodeItem* Declaration(TCodeItem* item) {
    if (item && InKinds(kRoutineKinds, item->Kind()))
        if (TProcItem* decl = static_cast<TProcItem*>(item)->DeclItem()) return decl;
    return item;
}

bool IsMember(TCodeItemKind kind) {
    // This depends on the member kinds forming one contiguous range of the enumeration, from
    // ckField to ckResClause.
    return kind >= ckField && kind <= ckResClause;
}

} // namespace

TExplorerModel::TExplorerModel(TRookOptions& options, TExplorerFormState& state,
                               TSearchBarOptions& search)
    : options_(options), state_(state), search_(search) {
    displayErrors_.SetCategory(kDisplayErrorsCategory);
    hints_.SetCategory(kHintsCategory);
    // Search bar changes only refill the list. Option changes rebuild the whole tree, but only
    // once a module or parser messages have been shown, reusing the last ones.
    searchObserver_ = search_.AddObserver([this] { FilterChange(); });
    optionsObserver_ = std::make_unique<TRookOptionsObserver>(
        [this](TRookOptionsChanges) {
            if (module_ || parserMessages_) Refresh(module_, parserMessages_);
        },
        options_);
}

TExplorerModel::~TExplorerModel() {
    // Only the search observer is removed explicitly. The options observer belongs to
    // optionsObserver_ and is destroyed along with it.
    search_.RemoveObserver(searchObserver_);
}

TExplorerReferenceItem* TExplorerModel::MakeDisplayItem(TReferenceKind kind) {
    std::unique_ptr<TExplorerReferenceItem> item;
    switch (kind) {
    case rkAncestor: item = std::make_unique<TAncestorRef>(); break;
    case rkInterface: item = std::make_unique<TInterfaceRef>(); break;
    default: item = std::make_unique<TExplorerReferenceItem>(kind); break;
    }
    // displayItems_ owns the item, and each Refresh clears it, so the pointers handed to the
    // builder last only until the next rebuild.
    displayItems_.push_back(std::move(item));
    return displayItems_.back().get();
}

void TExplorerModel::Refresh(TModuleItem* module, TMessagesItem* parserMessages) {
    // A Refresh requested during one, such as from the options observer, is dropped, not queued.
    if (updateLock_ > 0) return;
    ++updateLock_;
    ++refreshCount_;
    displayErrors_.ClearMessages();
    // The expansion state is saved before Clear because the nodes are about to be destroyed.
    treeState_.Save(tree_);
    // The selected row is remembered as a "text::image" key, because the row items do not survive
    // the rebuild.
    const std::string selectedRowKey =
        list_.Selected >= 0 && list_.Selected < int(list_.Rows.size())
            ? RowKey(list_.Rows[size_t(list_.Selected)])
            : std::string();
    const int topRow = list_.TopRow;

    // wasEmpty limits the default selection to the first fill of the tree.
    const bool wasEmpty = tree_.Empty();
    tree_.Clear();
    list_ = {};
    cache_.Clear();
    displayItems_.clear();
    hints_.ClearMessages();
    // Stored so that an option change can rebuild the same module with the same messages.
    module_ = module;
    parserMessages_ = parserMessages;

    auto addParserMessages = [&](TClassTreeBuilder& builder) {
        // The parser messages node appears only when there are messages, and its category follows
        // their worst level.
        if (!parserMessages || parserMessages->MsgCount() == 0) return;
        parserMessages->SetCategory(ParserCategory(parserMessages->WorstSeverity()));
        builder.AddMessagesNode(*parserMessages);
    };
    if (module) {
        TClassTreeBuilder builder(
            tree_, [this](TReferenceKind kind) { return MakeDisplayItem(kind); }, *module,
            Designer);
        builder.SetShowAncestors(state_.ShowAncestors());
        builder.SetShowInterfaceSupport(state_.ShowInterfaceSupport());
        builder.SetShowContainedRegions(state_.ShowContainedRegions());
        builder.SetQualifyNestedNames(
            options_.ClassesDisplayOptions().Contains(cdQualifyNestedClasses));
        // Regions are assigned to the module before the build, and only when region nodes will be
        // shown.
        if (state_.ShowContainedRegions()) module->AssignRegions();
        builder.Build(options_.ContentsDisplayMode());
        builder.AddModuleSubItems(options_.ModuleSubItems().Bits());
        if (builder.RecursionError()) {
            displayErrors_.AddRawMessage(kRecursiveInheritanceMessage, 0, msWarning, 0);
            displayErrors_.SetCategory(kDisplayErrorsCategory);
            builder.AddMessagesNode(displayErrors_);
        }
        addParserMessages(builder);
        hints_.SetCategory(kHintsCategory);
        // Hints are recomputed on each refresh only when sorting options are set. The bare caption
        // leaves the count out, and AddMessagesNode adds nothing when the hints are empty.
        if (SortingOptions) TSortingHintsExtractor(*SortingOptions).CheckSorted(*module, hints_);
        builder.AddMessagesNode(hints_, nullptr, true);
        builder.AddModuleSearchNode();
    } else {
        // With no module, an empty local one stands in for the builder. Without a factory, no
        // ancestor, interface or region nodes can be made, so only parser messages can appear.
        TModuleItem empty;
        TClassTreeBuilder builder(tree_, {}, empty);
        addParserMessages(builder);
    }
    // Everything is expanded first, then the saved expansion state is applied on top.
    tree_.ExpandAll();
    treeState_.Restore(tree_);
    FillDetails();
    // The first row with the same key is selected. If none matches, the list selection stays at
    // FillDetails' -1.
    if (!selectedRowKey.empty())
        for (size_t i = 0; i < list_.Rows.size(); ++i)
            if (RowKey(list_.Rows[i]) == selectedRowKey) {
                list_.Selected = int(i);
                break;
            }
    // The top row is clamped to the last row index. For example, a top row of 40 with 10 rows
    // gives 9, and an empty list gives 0.
    list_.TopRow = std::min(topRow, std::max(0, int(list_.Rows.size()) - 1));
    if (wasEmpty && !tree_.Selected) SelectDefault();
    --updateLock_;
}

void TExplorerModel::SelectDefault() {
    if (!module_) return;
    // Preference order is the first class, then interface, then record, then any type, then any
    // container kind, each in Types() order. Types without a node are skipped, and the module node
    // is the last resort.
    for (TCodeItemKinds kinds :
         {KindBit(ckClass), KindBit(ckInterface), KindBit(ckRecord), kTypeKinds, kContainerKinds}) {
        for (TTypeItem* t : module_->Types())
            if (InKinds(kinds, t->Kind()))
                if (TExplorerNode* node = tree_.FindByData(t)) {
                    SelectNode(node);
                    return;
                }
    }
    if (TExplorerNode* node = tree_.FindByData(module_)) SelectNode(node);
}

void TExplorerModel::RememberCategory(const TExplorerNode* node) {
    treeState_.MessageCategory.clear();
    // A category is remembered only for a messages node that is the hints node or a child of it.
    // Any other selection clears it, which lets automatic locates work again.
    if (!node || !node->Data || node->Data->Kind() != ckError) return;
    const bool hints =
        node->Text == kHintsCategory || (node->Parent && node->Parent->Text == kHintsCategory);
    if (hints) treeState_.MessageCategory = static_cast<TMessagesItem*>(node->Data)->Category();
}

void TExplorerModel::SelectNode(TExplorerNode* node) {
    // Reselecting the same node outside a refresh does nothing. During a refresh, or for null, the
    // list is always refilled.
    if (tree_.Selected == node && updateLock_ == 0 && node) return;
    tree_.Selected = node;
    if (updateLock_ == 0) RememberCategory(node);
    FillDetails();
}

std::string TExplorerModel::RowKey(const TExplorerRow& row) const {
    // This uses the same "text::image" form as the tree's saved expansion keys.
    return row.Text + "::" + std::to_string(row.ImageIndex);
}

void TExplorerModel::FillDetails() {
    list_.Rows.clear();
    list_.Selected = -1;
    TCodeItem* container = SelectedContainer();
    TMembersViewSettings settings{
        state_, options_, search_, searchText_, rearrange_, EventDispatchPrefix, module_};
    TPascalMembersViewBuilder builder(settings, container, cache_);
    builder.Build();
    list_.Rows.reserve(cache_.Records().size());
    for (const TDisplayRecord& r : cache_.Records()) {
        TExplorerRow row;
        row.Item = r.Item;
        row.ImageIndex = r.ImageIndex;
        row.StateImageIndex = r.VisibilityImageIndex;
        row.Indented = r.Indented;
        // Item rows are flattened to one line. Rows without an item keep their text as built.
        row.Text = r.Item ? SingleLine(r.DisplayText) : r.DisplayText;
        row.Hint = row.Text;
        row.Line = r.Line;
        list_.Rows.push_back(std::move(row));
    }
}

void TExplorerModel::FilterChange() {
    // While locked, the request is only marked. EndFilterChange does the refill once the lock
    // count falls to zero.
    if (filterLock_ > 0) {
        filterPending_ = true;
        return;
    }
    filterPending_ = false;
    TCodeItem* selected = list_.Selected >= 0 && list_.Selected < int(list_.Rows.size())
                              ? list_.Rows[size_t(list_.Selected)].Item
                              : nullptr;
    const int top = list_.TopRow;
    FillDetails();
    // The selection follows the item pointer, not the row number. An item that is now filtered out
    // leaves the list with no selection.
    list_.Selected = list_.IndexOf(selected);
    list_.TopRow = std::min(top, std::max(0, int(list_.Rows.size()) - 1));
}

void TExplorerModel::EndFilterChange() {
    // Calls made while the count is already zero do nothing.
    if (filterLock_ > 0 && --filterLock_ == 0) FilterChange();
}

void TExplorerModel::SetSearchText(std::string text) {
    if (text == searchText_) return;
    searchText_ = std::move(text);
    FilterChange();
}

void TExplorerModel::SetRearrangeMode(TRearrangeMode mode) {
    if (mode == rearrange_) return;
    rearrange_ = mode;
    // Entering either rearrange mode clears the search text, so the rearranged list is not
    // filtered by it.
    if (mode != rmNormal) searchText_.clear();
    FilterChange();
}

void TExplorerModel::SelectRow(int row) {
    list_.Selected = row >= 0 && row < int(list_.Rows.size()) ? row : -1;
}

TCodeItem* TExplorerModel::SelectedItem() const {
    if (list_.Selected >= 0 && list_.Selected < int(list_.Rows.size()))
        if (TCodeItem* item = list_.Rows[size_t(list_.Selected)].Item) return item;
    return SelectedContainer();
}

TCodeItem* TExplorerModel::ItemAtPosition(TModuleItem& module, int32_t line, int32_t col,
                                          TCodeItem** container) {
    // Lookup order: the module's ItemAt, then the ItemAt of the child at that position for a
    // module without a heading, then the whole line, then the module itself.
    TCodeItem* item = module.ItemAt(line, col);
    // A module without a heading has no position of its own; its items still have theirs, and
    // sections overlap the types declared in them.
    if (!item && module.LineNr() < 0)
        if (TCodeItem* child = module.ChildAt(line, col)) item = child->ItemAt(line, col);
    if (!item) item = module.ItemAtLine(line);
    if (!item) item = &module;
    item = Declaration(item);
    TCodeItem* scope = item;
    while (scope && !InKinds(kContainerKinds, scope->Kind())) scope = Declaration(scope->Owner());
    if (container) *container = scope ? scope : &module;
    return item;
}

bool TExplorerModel::Locate(int32_t line, int32_t col, bool automatic) {
    if (!module_) return false;
    // Automatic locates are ignored while a hints category is remembered, so the caret does not
    // pull the selection away from hint messages.
    if (automatic && !treeState_.MessageCategory.empty()) return false;
    TCodeItem* container = nullptr;
    TCodeItem* item = ItemAtPosition(*module_, line, col, &container);
    // A container without a node of its own (an enumeration) shows in its enclosing one.
    TExplorerNode* node = nullptr;
    // The loop climbs outward to the first container that has a tree node. It stops at the module
    // if even the module has no node, and then Locate fails.
    for (TCodeItem* c = container; c && !node; c = Declaration(c->Owner())) {
        if (!InKinds(kContainerKinds, c->Kind())) continue;
        node = tree_.FindByData(c);
        if (!node && c == module_) break;
        if (node) container = c;
    }
    if (!node) return false;
    tree_.Selected = node;
    RememberCategory(node);
    FillDetails();
    if (item == container) return true;
    if (!automatic) {
        const bool hiddenVisibility =
            !(state_.VisibilityFilter().Bits() & VisibilityBit(item->Visibility()));
        const bool hiddenKind =
            IsMember(item->Kind()) && !state_.MemberFilter().Contains(item->Kind());
        // A manual locate widens the filters to show the item. The Begin and End pair turns the
        // two filter changes into a single refill.
        if (hiddenVisibility || hiddenKind) {
            BeginFilterChange();
            auto visibilities = state_.VisibilityFilter();
            visibilities.Include(item->Visibility());
            state_.SetVisibilityFilter(visibilities);
            if (IsMember(item->Kind())) {
                auto kinds = state_.MemberFilter();
                kinds.Include(item->Kind());
                state_.SetMemberFilter(kinds);
            }
            EndFilterChange();
        }
    }
    // The item's row is selected, or else its nearest owner that has one. The climb stops at any
    // nested container kind before the selected one.
    for (TCodeItem* c = item; c && c != container; c = Declaration(c->Owner())) {
        const int row = list_.IndexOf(c);
        if (row >= 0) {
            list_.Selected = row;
            return true;
        }
        if (InKinds(kContainerKinds, c->Kind())) break;
    }
    return true;
}

} // namespace wf
