#pragma once
// The explorer's own persisted settings: the view state of the window (filters and switches,
// kept under "Explorer") and the search bar options (kept under "SearchBar"). The display and
// sort modes are main options (TRookOptions).
#include "settings/model_kinds.h"
#include "settings/persistent.h"

#include <functional>
#include <string>
#include <vector>

namespace wf {

class TConfigStore;
class TQorSettingsStore;

using TVisibilitySet = TSet<mk::TVisibility>;
using TMemberKindSet = TSet<mk::TCodeItemKind>;

// The five member kind switches.
inline constexpr TMemberKindSet kAllMemberKinds{mk::ckField, mk::ckMethod, mk::ckProperty,
                                                mk::ckEvent, mk::ckResClause};
inline constexpr TVisibilitySet kAllVisibilities = TVisibilitySet::FromBits(0xFF);

// P(type, name, default)
#define WF_EXPLORER_FORM_STATE(P)                                                                  \
    P(bool, HideAccessors, false)                                                                  \
    P(bool, HideComponents, false)                                                                 \
    P(bool, HideControls, false)                                                                   \
    P(bool, HideEventHandlers, false)                                                              \
    P(bool, HideRegions, false)                                                                    \
    P(TMemberKindSet, MemberFilter, kAllMemberKinds)                                               \
    P(bool, ShowAncestors, true)                                                                   \
    P(bool, ShowContainedRegions, true)                                                            \
    P(bool, ShowContainers, true)                                                                  \
    P(bool, ShowInterfaceSupport, true)                                                            \
    P(bool, ShowLocalProcs, true)                                                                  \
    P(bool, ShowTypes, true)                                                                       \
    P(bool, ShowUnhandledTypes, true)                                                              \
    P(TVisibilitySet, VisibilityFilter, kAllVisibilities)                                          \
    P(int, Splitter, 200)                                                                          \
    P(bool, WarnExcludeModule, true)                                                               \
    P(bool, DocPaneClosed, false)                                                                  \
    P(int, DocSplit, 100)                                                                          \
    P(int, TipsHeight, 60)                                                                         \
    P(bool, ShowAutomatedFilter, false)

class TExplorerFormState : public TPersistent {
public:
    const TPropertyTable& Properties() const override;
#define WF_FORM_STATE_ACCESSORS(Type, Name, Default)                                               \
    const Type& Name() const {                                                                     \
        return f##Name;                                                                            \
    }                                                                                              \
    void Set##Name(Type value) {                                                                   \
        f##Name = std::move(value);                                                                \
    }
    WF_EXPLORER_FORM_STATE(WF_FORM_STATE_ACCESSORS)
#undef WF_FORM_STATE_ACCESSORS

private:
    WF_EXPLORER_FORM_STATE(WF_PROP_FIELD)
};

// Shared by every search bar; a change is told to each registered observer, which searches again.
class TSearchBarOptions : public TPersistent {
public:
    using TObserver = std::function<void()>;
    const TPropertyTable& Properties() const override;

    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool on);
    bool SubStrings() const { return subStrings_; }
    void SetSubStrings(bool on);
    // Answers an id for RemoveObserver.
    int AddObserver(TObserver observer);
    void RemoveObserver(int id);

    // Whether a name matches the search text: a prefix always, elsewhere only with SubStrings.
    bool Matches(std::string_view name, std::string_view searchText) const;

private:
    void Changed();
    bool caseSensitive_ = false;
    bool subStrings_ = true;
    std::vector<std::pair<int, TObserver>> observers_;
    int nextId_ = 1;
};

inline constexpr const char* kExplorerSection = "Explorer";

// The form state is read from and written to "Explorer"; a missing value keeps its default.
void LoadExplorerFormState(TConfigStore& store, TExplorerFormState& state);
void SaveExplorerFormState(TConfigStore& store, const TExplorerFormState& state);
// Registers the search bar options for their key of the settings store.
void RegisterSearchBarOptions(TQorSettingsStore& store, TSearchBarOptions& options);

} // namespace wf
