#pragma once
// Fills the member list of the container selected in the explorer tree: its members under the
// kind, visibility and search filters in the chosen order, the messages of a messages node, or
// the matches of the module search. Rows go to a display cache, which also orders them.
#include "editing/display/display_cache.h"
#include "engine/model/model_types.h"
#include "explorer/explorer_options.h"
#include "settings/rook_options.h"

#include <string>

namespace wf {

class TCodeItem;
class TModuleItem;

enum TRearrangeMode { rmNormal = 0, rmRearrange = 1, rmRearrangeImpl = 2 };

struct TMembersViewSettings {
    const TExplorerFormState& State;
    const TRookOptions& Options;
    const TSearchBarOptions& Search;
    std::string SearchText;
    TRearrangeMode Rearrange = rmNormal;
    // The language's prefix of event dispatch methods ("Do" finds DoChange for OnChange).
    std::string EventDispatchPrefix;
    // The module of the views; the module search walks it.
    TModuleItem* Module = nullptr;
};

class TMembersViewBuilder {
public:
    TMembersViewBuilder(const TMembersViewSettings& settings, TCodeItem* container,
                        TDisplayCache& cache)
        : settings_(settings), container_(container), cache_(cache) {}
    virtual ~TMembersViewBuilder() = default;
    void Build();
    // The kinds listed for the current container.
    virtual TCodeItemKinds KindFilter() const = 0;

protected:
    virtual void PostProcess() = 0;
    void AddRow(TCodeItem* item, bool indented = false);
    void NormalList();
    void ModuleSearch();
    void MessageRows();
    void RearrangeRows();
    void RearrangeImplRows();
    TVisibilities VisibilityFilter() const {
        return TVisibilities(settings_.State.VisibilityFilter().Bits());
    }

    const TMembersViewSettings& settings_;
    TCodeItem* container_;
    TDisplayCache& cache_;
};

class TPascalMembersViewBuilder : public TMembersViewBuilder {
public:
    using TMembersViewBuilder::TMembersViewBuilder;
    TCodeItemKinds KindFilter() const override;

protected:
    void PostProcess() override;

private:
    void GroupDispatchMethods();
    void InsertLocalProcedures();
};

// The image and state image of a member row.
int RowImage(const TCodeItem& item);
int RowStateImage(const TCodeItem& item);
// A routine nested in another routine.
bool IsLocalProcedure(const TCodeItem& item);
// The local routines of a routine: those of its implementation when it is a declaration.
void CollectLocalProcedures(const TCodeItem& routine, std::vector<TCodeItem*>& out);

} // namespace wf
