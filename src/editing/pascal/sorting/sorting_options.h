#pragma once
// The member sorting options of each language: the sort modes of class interfaces, class
// implementations and the module, their detail options, which classes the not-sorted hints look
// at, and the uses-clause layout. One instance per language lives for the whole program; every
// real change tells the registered observers, once per outermost update bracket.
#include "settings/persistent.h"
#include "settings/rook_options.h"

#include <functional>
#include <memory>
#include <vector>

namespace wf {

class TQorSettingsStore;

// The sort modes and detail options are the explorer's own enumerations.
using TMemberOrder = TDetailsSortMode;
using TDetailsSortOption = TMemberSortOption;
using TDetailsSortOptions = TMemberSortOptions;

enum TRegionSortPosition { rspRegionsTop, rspRegionsBottom };
// The scope flags (all but shShowHints) say what both the hints and the sort commands look at.
// Records and interfaces stay out unless asked for: their member order is a binary layout.
enum TQorSortingHint {
    shShowHints,
    shDesignerClass,
    shDirectiveClass,
    shRecords,
    shModule,
    shInterfaces
};
enum TVarNormalizeMode { vnmUnchangedVars, vnmSplitVars, vnmCombineVars };
enum TVarSortMode { vsmUnsorted, vsmVarName, vsmTypeName };

WF_ENUM_NAMES(TRegionSortPosition, "rspRegionsTop", "rspRegionsBottom");
WF_ENUM_NAMES(TQorSortingHint, "shShowHints", "shDesignerClass", "shDirectiveClass", "shRecords",
              "shModule", "shInterfaces");
WF_ENUM_NAMES(TVarNormalizeMode, "vnmUnchangedVars", "vnmSplitVars", "vnmCombineVars");
WF_ENUM_NAMES(TVarSortMode, "vsmUnsorted", "vsmVarName", "vsmTypeName");

using TQorSortingHints = TSet<TQorSortingHint>;

inline constexpr int kPascalLanguageCode = 1;
inline constexpr int kCSharpLanguageCode = 2;
inline constexpr int kMinUsesWrapWidth = 20, kMaxUsesWrapWidth = 999;

class TSortingOptionsBase : public TPersistent {
public:
    explicit TSortingOptionsBase(int languageCode) : languageCode_(languageCode) {}
    int LanguageCode() const { return languageCode_; }

    TRegionSortPosition RegionPosition() const { return regionPosition_; }
    void SetRegionPosition(TRegionSortPosition v) { Assign(regionPosition_, v); }
    bool SortInRegions() const { return sortInRegions_; }
    void SetSortInRegions(bool v) { Assign(sortInRegions_, v); }

    // Several assignments, one notification (sent by the outermost EndUpdate when anything
    // changed inside).
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

protected:
    template <class T> void Assign(T& field, T value) {
        if (field == value) return;
        field = std::move(value);
        Changed();
    }
    void Changed();

private:
    int languageCode_;
    TRegionSortPosition regionPosition_ = rspRegionsTop;
    bool sortInRegions_ = false;
    int updateCount_ = 0;
    bool pending_ = false;
};

class TPascalSortingOptions : public TSortingOptionsBase {
public:
    TPascalSortingOptions() : TSortingOptionsBase(kPascalLanguageCode) {}
    const TPropertyTable& Properties() const override;

#define WF_SORT_ACCESSORS(Type, Name)                                                              \
    const Type& Name() const {                                                                     \
        return f##Name;                                                                            \
    }                                                                                              \
    void Set##Name(Type v) {                                                                       \
        Assign(f##Name, std::move(v));                                                             \
    }
    WF_SORT_ACCESSORS(bool, AlignVarsInColumns)
    WF_SORT_ACCESSORS(TMemberOrder, ClassImplSortMode)
    WF_SORT_ACCESSORS(TDetailsSortOptions, ClassImplSortOptions)
    WF_SORT_ACCESSORS(TMemberOrder, ClassIntfSortMode)
    WF_SORT_ACCESSORS(TDetailsSortOptions, ClassIntfSortOptions)
    // The uses-clause layout (read by uses/uses_clause_formatter) is stored with the sorting
    // options: the settings files keep it under their key.
    WF_SORT_ACCESSORS(bool, CustomUsesWrapWidth)
    WF_SORT_ACCESSORS(bool, ForceSingleLineUses)
    WF_SORT_ACCESSORS(TMemberOrder, ModuleImplSortMode)
    WF_SORT_ACCESSORS(TMemberOrder, ModuleIntfSortMode)
    WF_SORT_ACCESSORS(TQorSortingHints, SortingHints)
    WF_SORT_ACCESSORS(TVarNormalizeMode, VarNormalizeMode)
    WF_SORT_ACCESSORS(TVarSortMode, VarSortMode)
#undef WF_SORT_ACCESSORS
    int UsesWrapWidth() const {
        return fUsesWrapWidth;
    }
    // Clamped to 20..999.
    void SetUsesWrapWidth(int v);

private:
    bool fAlignVarsInColumns = false;
    TMemberOrder fClassImplSortMode = moKind;
    TDetailsSortOptions fClassImplSortOptions;
    TMemberOrder fClassIntfSortMode = moVisibilityKind;
    TDetailsSortOptions fClassIntfSortOptions;
    bool fCustomUsesWrapWidth = false;
    bool fForceSingleLineUses = false;
    TMemberOrder fModuleImplSortMode = moCode;
    TMemberOrder fModuleIntfSortMode = moName;
    TQorSortingHints fSortingHints{shShowHints};
    int fUsesWrapWidth = 80;
    TVarNormalizeMode fVarNormalizeMode = vnmSplitVars;
    TVarSortMode fVarSortMode = vsmVarName;
};

// The C# options: one sort mode and the hints. Reading the C# kind and visibility orders belongs
// to the C# sorter, which this program does not have.
class TCSharpSortingOptions : public TSortingOptionsBase {
public:
    TCSharpSortingOptions() : TSortingOptionsBase(kCSharpLanguageCode) {}
    const TPropertyTable& Properties() const override;

    TMemberOrder SortMode() const { return sortMode_; }
    void SetSortMode(TMemberOrder v) { Assign(sortMode_, v); }
    TQorSortingHints SortingHints() const { return sortingHints_; }
    void SetSortingHints(TQorSortingHints v) { Assign(sortingHints_, v); }

private:
    TMemberOrder sortMode_ = moKindVisibility;
    TQorSortingHints sortingHints_{shShowHints};
};

// Code 2 answers the C# instance, every other code the Pascal one.
TSortingOptionsBase& SortingOptions(int languageCode);
TPascalSortingOptions& PascalSortingOptions();
TCSharpSortingOptions& CSharpSortingOptions();

// Hears of every change of any language's sorting options while it exists.
class TSortingOptionsObserver {
public:
    using THandler = std::function<void(int languageCode)>;
    explicit TSortingOptionsObserver(THandler handler = {});
    ~TSortingOptionsObserver();
    TSortingOptionsObserver(const TSortingOptionsObserver&) = delete;
    TSortingOptionsObserver& operator=(const TSortingOptionsObserver&) = delete;
    void SetOnChange(THandler handler) { handler_ = std::move(handler); }

private:
    friend class TSortingOptionsEventDispatcher;
    THandler handler_;
};

// The global list of observers.
class TSortingOptionsEventDispatcher {
public:
    static TSortingOptionsEventDispatcher& Instance();
    void Add(TSortingOptionsObserver* observer);
    void Remove(TSortingOptionsObserver* observer);
    void Notify(int languageCode);
    int Count() const { return static_cast<int>(observers_.size()); }

private:
    std::vector<TSortingOptionsObserver*> observers_;
};

// Registers both languages' sorting options under their "\Sorting" keys.
void RegisterSortingOptions(TQorSettingsStore& store);

} // namespace wf
