/*
 * Declares the option object, whose properties all come from one list macro. That list expands
 * into the fields and into a getter and setter per entry, and the .cpp expands it into the
 * property table. A setter runs the entry's filter; Assign then compares the result with the
 * stored value, and only on inequality stores it and calls Notify with that entry's single change
 * kind. Observers hold a back pointer to the options and a handler. The two classes are friends,
 * so each can update the other's private link on attach, detach and destruction.
 */
#pragma once
// The main options of the explorer and its tools. Every setter clamps or filters its value,
// compares it with the current one and, on a real change, tells the observers which kind of
// setting changed.
#include "settings/model_kinds.h"
#include "settings/persistent.h"

#include <functional>
#include <string>
#include <vector>

namespace wf {

// Parts selected by AutoClearSearchBar, whose default holds sbsContents and sbsEditor.
enum TSearchBarPart { sbsContents, sbsDetails, sbsEditor };
// Flags kept as a set in ClassesDisplayOptions; the default holds cdShowLocation and cdShowType.
enum TClassesDisplayOption {
    cdShowModuleName,
    cdShowLocation,
    cdDefaultFont,
    cdShowType,
    cdQualifyNestedClasses
};
// A single value, not a set; ContentsDisplayMode defaults to dmHierarchy.
enum TContentsDisplayMode { dmCode, dmSorted, dmHierarchy };
// Kept as a set in DesignerRestrictions; the default holds the last three enumerators.
enum TDesignerRestriction {
    drDeleteMethod,
    drEditMethod,
    drSelectComponent,
    drDeleteComponent,
    drSelectClass
};
// DetailsDisplayOptions defaults to a set holding all five of these flags.
enum TDetailsDisplayOption {
    ddShowType,
    ddShowVisibility,
    ddShowInfo,
    ddShowProcVisibility,
    ddShowParams
};
// A single value; DetailsSortMode defaults to moVisibilityKind.
enum TDetailsSortMode { moCode, moName, moVisibility, moKind, moVisibilityKind, moKindVisibility };
// Used by both HiddenToolbars and WrappedToolbars, and a change to either one reports ocToolbars.
enum TModuleToolbar {
    mtContentsTools,
    mtMemberTools,
    mtMemberFilters,
    mtEntityInsight,
    mtDocTools
};
// Kept as a set in MemberSortOptions, which defaults to dsoGroupAccess alone.
enum TMemberSortOption {
    dsoGroupAccess,
    dsoAccessLast,
    dsoMsgHandlersLast,
    dsoGroupCSFields,
    dsoGroupDispatchMethods
};
// What kind of setting changed; the two sync delays share one kind.
enum TRookOptionsChange { ocGeneral, ocSyncDelay, ocFont, ocLayout, ocToolbars, ocModuleSubItems };

// Each name list gives its enum's enumerators in declaration order and spelled as in code, so
// adding or reordering an enumerator means editing its list the same way.
WF_ENUM_NAMES(TSearchBarPart, "sbsContents", "sbsDetails", "sbsEditor");
WF_ENUM_NAMES(TClassesDisplayOption, "cdShowModuleName", "cdShowLocation", "cdDefaultFont",
              "cdShowType", "cdQualifyNestedClasses");
WF_ENUM_NAMES(TContentsDisplayMode, "dmCode", "dmSorted", "dmHierarchy");
WF_ENUM_NAMES(TDesignerRestriction, "drDeleteMethod", "drEditMethod", "drSelectComponent",
              "drDeleteComponent", "drSelectClass");
WF_ENUM_NAMES(TDetailsDisplayOption, "ddShowType", "ddShowVisibility", "ddShowInfo",
              "ddShowProcVisibility", "ddShowParams");
WF_ENUM_NAMES(TDetailsSortMode, "moCode", "moName", "moVisibility", "moKind", "moVisibilityKind",
              "moKindVisibility");
WF_ENUM_NAMES(TModuleToolbar, "mtContentsTools", "mtMemberTools", "mtMemberFilters",
              "mtEntityInsight", "mtDocTools");
WF_ENUM_NAMES(TMemberSortOption, "dsoGroupAccess", "dsoAccessLast", "dsoMsgHandlersLast",
              "dsoGroupCSFields", "dsoGroupDispatchMethods");
WF_ENUM_NAMES(TRookOptionsChange, "ocGeneral", "ocSyncDelay", "ocFont", "ocLayout", "ocToolbars",
              "ocModuleSubItems");

using TSearchBarParts = TSet<TSearchBarPart>;
using TClassesDisplayOptions = TSet<TClassesDisplayOption>;
using TDesignerRestrictions = TSet<TDesignerRestriction>;
using TDetailsDisplayOptions = TSet<TDetailsDisplayOption>;
using TModuleToolbars = TSet<TModuleToolbar>;
using TMemberSortOptions = TSet<TMemberSortOption>;
using TCodeItemKindSet = TSet<mk::TCodeItemKind>;
using TRookOptionsChanges = TSet<TRookOptionsChange>;

// Limits of the two sync delays, in milliseconds.
inline constexpr int kMinSyncDelay = 10;
// ClampSyncDelay maps e.g. 5 to 10 and 20000 to 10000; the defaults 200 and 2500 already lie
// inside the range.
inline constexpr int kMaxSyncDelay = 10000;

// The published properties, in declaration order: P(type, name, default, change kind, filter).
// The filter brings a value into range before it is compared and stored.
#define WF_ROOK_OPTIONS(P)                                                                         \
    P(int, AddMethodBookmark, 9, ocGeneral, Keep)                                                  \
    P(TSearchBarParts, AutoClearSearchBar, (TSearchBarParts{sbsContents, sbsEditor}), ocGeneral,   \
      Keep)                                                                                        \
    P(bool, AutoModuleSearch, true, ocGeneral, Keep)                                               \
    P(bool, AutoSyncExplorer, true, ocGeneral, Keep)                                               \
    P(TClassesDisplayOptions, ClassesDisplayOptions,                                               \
      (TClassesDisplayOptions{cdShowLocation, cdShowType}), ocGeneral, Keep)                       \
    P(TColor, ContainerColor, RGB(235, 235, 250), ocGeneral, Keep)                                 \
    P(TContentsDisplayMode, ContentsDisplayMode, dmHierarchy, ocGeneral, Keep)                     \
    P(bool, DefaultFont, true, ocFont, Keep)                                                       \
    P(TDesignerRestrictions, DesignerRestrictions,                                                 \
      (TDesignerRestrictions{drSelectComponent, drDeleteComponent, drSelectClass}), ocGeneral,     \
      Keep)                                                                                        \
    P(TDetailsDisplayOptions, DetailsDisplayOptions,                                               \
      (TDetailsDisplayOptions{ddShowType, ddShowVisibility, ddShowInfo, ddShowProcVisibility,      \
                              ddShowParams}),                                                      \
      ocGeneral, Keep)                                                                             \
    P(TDetailsSortMode, DetailsSortMode, moVisibilityKind, ocGeneral, Keep)                        \
    P(int, DocMRUSize, 10, ocGeneral, Keep)                                                        \
    P(TColor, EntityTrackColor, RGB(255, 255, 210), ocGeneral, Keep)                               \
    P(int, EntityTrackInterval, 200, ocGeneral, Keep)                                              \
    P(bool, EscapeFocussesEditor, true, ocGeneral, Keep)                                           \
    P(bool, ExclusiveAccessFilter, false, ocGeneral, Keep)                                         \
    P(int, ExtractMethodBookmark, 8, ocGeneral, Keep)                                              \
    P(TColor, FavoriteColor, RGB(255, 255, 170), ocGeneral, Keep)                                  \
    P(bool, FavoritesToTop, true, ocGeneral, Keep)                                                 \
    P(std::string, FontName, {}, ocFont, Keep)                                                     \
    P(int, FontSize, 10, ocFont, Keep)                                                             \
    P(int, GeneralSyncDelay, 200, ocSyncDelay, ClampSyncDelay)                                     \
    P(TModuleToolbars, HiddenToolbars, (TModuleToolbars{mtEntityInsight}), ocToolbars, Keep)       \
    P(int, Layout, 0, ocLayout, Keep)                                                              \
    P(bool, LoadEditorFiles, true, ocGeneral, Keep)                                                \
    P(bool, LoadProjectFiles, false, ocGeneral, Keep)                                              \
    P(TMemberSortOptions, MemberSortOptions, (TMemberSortOptions{dsoGroupAccess}), ocGeneral,      \
      Keep)                                                                                        \
    P(int, ModifiedSyncDelay, 2500, ocSyncDelay, ClampSyncDelay)                                   \
    P(TCodeItemKindSet, ModuleSubItems, (TCodeItemKindSet{mk::ckModuleSection, mk::ckUses}),       \
      ocModuleSubItems, KeepModuleSubItems)                                                        \
    P(int, OriginalPositionBookmark, 7, ocGeneral, Keep)                                           \
    P(bool, PersistentModuleInfo, true, ocGeneral, Keep)                                           \
    P(int, ProjectOpenDelay, 1000, ocGeneral, Keep)                                                \
    P(TColor, RearrangeColor, RGB(166, 202, 240), ocGeneral, Keep)                                 \
    P(TColor, RearrangeImplColor, RGB(247, 247, 174), ocGeneral, Keep)                             \
    P(int, ResultPositionBookmark, 9, ocGeneral, Keep)                                             \
    P(bool, ScrollToDoc, true, ocGeneral, Keep)                                                    \
    P(bool, SelectDefaultClass, false, ocGeneral, Keep)                                            \
    P(TColor, SelectedFavoriteColor, RGB(224, 224, 96), ocGeneral, Keep)                           \
    P(bool, ShowNestingLevel, true, ocGeneral, Keep)                                               \
    P(bool, SplitControls, true, ocGeneral, Keep)                                                  \
    P(bool, SplitEventHandlers, true, ocGeneral, Keep)                                             \
    P(bool, SplitOnCreateHandler, true, ocGeneral, Keep)                                           \
    P(int, SurroundMRUSize, 3, ocGeneral, Keep)                                                    \
    P(std::string, TBXThemeName, {}, ocGeneral, Keep)                                              \
    P(TColor, UnfocusedSelectionColor, RGB(240, 240, 240), ocGeneral, Keep)                        \
    P(bool, UsePackageInfo, true, ocGeneral, Keep)                                                 \
    P(bool, UseVSImages, true, ocGeneral, Keep)                                                    \
    P(TModuleToolbars, WrappedToolbars,                                                            \
      (TModuleToolbars{mtContentsTools, mtMemberFilters, mtEntityInsight}), ocToolbars, Keep)

// Needed because TRookOptions names the observer as a friend and in its observer list before the
// observer class is defined.
class TRookOptionsObserver;

class TRookOptions : public TPersistent {
public:
    // Font and theme names default to the given platform names.
    explicit TRookOptions(std::string defaultFontName = "Sans",
                          std::string defaultThemeName = "Default");
    // Copying is forbidden because observers keep the address of one instance and the instance
    // keeps raw pointers back to them.
    TRookOptions(const TRookOptions&) = delete;
    TRookOptions& operator=(const TRookOptions&) = delete;
    // Clears the back pointer of every observer still attached instead of calling their handlers.
    ~TRookOptions() override;

    // The shared instance, created on first use with the platform's default names.
    static TRookOptions& Instance();

    // Returns one static table built from the same list as the fields, shared by every instance.
    const TPropertyTable& Properties() const override;

// Getters return a reference to the field. Setters take the value by copy, pass it through the
// entry's filter and hand it to Assign with the entry's change kind. E.g. SetGeneralSyncDelay(5)
// stores 10 and notifies ocSyncDelay, unless 10 was already stored.
#define WF_ROOK_ACCESSORS(Type, Name, Default, Change, Filter)                                     \
    const Type& Name() const {                                                                     \
        return f##Name;                                                                            \
    }                                                                                              \
    void Set##Name(Type value) {                                                                   \
        Assign(f##Name, Filter(std::move(value)), Change);                                         \
    }
    // Expands to one getter and one setter per list entry, e.g. FontSize() and SetFontSize().
    WF_ROOK_OPTIONS(WF_ROOK_ACCESSORS)
#undef WF_ROOK_ACCESSORS

    static int ClampSyncDelay(int ms);
    // Filters named in the list's last column; both are static, so they depend on no instance
    // state.
    static TCodeItemKindSet KeepModuleSubItems(TCodeItemKindSet kinds);

private:
    // Lets the observer's constructor and destructor call the private AddObserver and
    // RemoveObserver.
    friend class TRookOptionsObserver;
    // Identity filter for entries that have no range rule.
    template <class T> static T Keep(T value) {
        return value;
    }
    // An equal value leads to no store and no notification, so setting a value to itself never
    // wakes observers; each call reports exactly one change kind.
    template <class T> void Assign(T& field, T value, TRookOptionsChange change) {
        if (field == value) return;
        field = std::move(value);
        Notify(TRookOptionsChanges{change});
    }
    void Notify(TRookOptionsChanges changes);
    // Called by TRookOptionsObserver's constructor and destructor through friendship; adding the
    // same observer twice leaves two entries, and RemoveObserver erases every copy.
    void AddObserver(TRookOptionsObserver* observer);
    void RemoveObserver(TRookOptionsObserver* observer);

    // Declares the f-prefixed fields that the accessors read, e.g. fFontName, which the
    // constructor overwrites with the name passed in.
    WF_ROOK_OPTIONS(WF_PROP_FIELD)
    std::vector<TRookOptionsObserver*> observers_;
};

// Hears of every change of the options it is attached to. On creation its handler is called
// once with every kind set, so it can take the current state.
class TRookOptionsObserver {
public:
    using THandler = std::function<void(TRookOptionsChanges)>;
    // Attaches to the shared instance unless other options are given; a handler that is set runs
    // once inside this constructor, before it returns.
    explicit TRookOptionsObserver(THandler handler,
                                  TRookOptions& options = TRookOptions::Instance());
    // Detaches only while the options object still exists.
    ~TRookOptionsObserver();
    // Copying is forbidden because the options store this object's address.
    TRookOptionsObserver(const TRookOptionsObserver&) = delete;
    TRookOptionsObserver& operator=(const TRookOptionsObserver&) = delete;

private:
    // Lets the options clear options_ on their destruction and call handler_ from Notify.
    friend class TRookOptions;
    // Null once the options object has been destroyed; the destructor then skips the removal.
    TRookOptions* options_;
    // May be empty; the constructor and Notify both check it before calling.
    THandler handler_;
};

// Every change kind, as a new observer receives them.
TRookOptionsChanges AllRookOptionsChanges();

} // namespace wf
