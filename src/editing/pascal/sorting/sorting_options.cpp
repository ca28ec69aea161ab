/*
 * Keeps one sorting-options object per language, each a function-local static, and turns every
 * real change of a field into a call to all live observers through one global dispatcher. Setters
 * go through Assign, which calls Changed only when the value differs. Changed either notifies at
 * once or, inside a BeginUpdate/EndUpdate bracket, marks a pending change that the outermost
 * EndUpdate sends once. The property tables pair each published name with its getter and setter
 * for the settings store, which RegisterSortingOptions hooks up for both languages.
 */
#include "editing/pascal/sorting/sorting_options.h"

#include "settings/settings_store.h"

#include <algorithm>

namespace wf {

void TSortingOptionsBase::BeginUpdate() {
    // The outermost BeginUpdate clears any leftover pending flag, so only changes made inside this
    // bracket count; nested calls only raise the count.
    if (updateCount_++ == 0) pending_ = false;
}

void TSortingOptionsBase::EndUpdate() {
    // An EndUpdate with no matching BeginUpdate is ignored, so the count never goes below zero.
    if (updateCount_ == 0) return;
    // Only the outermost EndUpdate sends, and only if Changed ran inside: three setters in one
    // bracket give one Notify, and none if no value differed.
    if (--updateCount_ == 0 && pending_) {
        pending_ = false;
        TSortingOptionsEventDispatcher::Instance().Notify(languageCode_);
    }
}

void TSortingOptionsBase::Changed() {
    if (updateCount_ > 0)
        pending_ = true;
    else
        TSortingOptionsEventDispatcher::Instance().Notify(languageCode_);
}

void TPascalSortingOptions::SetUsesWrapWidth(int v) {
    // The value is clamped before Assign compares it, so SetUsesWrapWidth(5) stores 20 and
    // SetUsesWrapWidth(5000) stores 999; a value that clamps to the current width sends nothing.
    Assign(fUsesWrapWidth, std::clamp(v, kMinUsesWrapWidth, kMaxUsesWrapWidth));
}

const TPropertyTable& TPascalSortingOptions::Properties() const {
    using C = TPascalSortingOptions;
    // Built on the first call and shared by every instance; the two region entries are typed on
    // the base class because their accessors are inherited from it.
    static const TPropertyTable table{
        PublishedProperty<C>("AlignVarsInColumns", &C::AlignVarsInColumns,
                             &C::SetAlignVarsInColumns),
        PublishedProperty<C>("ClassImplSortMode", &C::ClassImplSortMode, &C::SetClassImplSortMode),
        PublishedProperty<C>("ClassImplSortOptions", &C::ClassImplSortOptions,
                             &C::SetClassImplSortOptions),
        PublishedProperty<C>("ClassIntfSortMode", &C::ClassIntfSortMode, &C::SetClassIntfSortMode),
        PublishedProperty<C>("ClassIntfSortOptions", &C::ClassIntfSortOptions,
                             &C::SetClassIntfSortOptions),
        PublishedProperty<C>("CustomUsesWrapWidth", &C::CustomUsesWrapWidth,
                             &C::SetCustomUsesWrapWidth),
        PublishedProperty<C>("ForceSingleLineUses", &C::ForceSingleLineUses,
                             &C::SetForceSingleLineUses),
        PublishedProperty<C>("ModuleImplSortMode", &C::ModuleImplSortMode,
                             &C::SetModuleImplSortMode),
        PublishedProperty<C>("ModuleIntfSortMode", &C::ModuleIntfSortMode,
                             &C::SetModuleIntfSortMode),
        PublishedProperty<TSortingOptionsBase>("RegionPosition", &C::RegionPosition,
                                               &C::SetRegionPosition),
        PublishedProperty<TSortingOptionsBase>("SortInRegions", &C::SortInRegions,
                                               &C::SetSortInRegions),
        PublishedProperty<C>("SortingHints", &C::SortingHints, &C::SetSortingHints),
        PublishedProperty<C>("UsesWrapWidth", &C::UsesWrapWidth, &C::SetUsesWrapWidth),
        PublishedProperty<C>("VarNormalizeMode", &C::VarNormalizeMode, &C::SetVarNormalizeMode),
        PublishedProperty<C>("VarSortMode", &C::VarSortMode, &C::SetVarSortMode),
    };
    return table;
}

const TPropertyTable& TCSharpSortingOptions::Properties() const {
    using C = TCSharpSortingOptions;
    static const TPropertyTable table{
        PublishedProperty<TSortingOptionsBase>("RegionPosition", &C::RegionPosition,
                                               &C::SetRegionPosition),
        PublishedProperty<TSortingOptionsBase>("SortInRegions", &C::SortInRegions,
                                               &C::SetSortInRegions),
        PublishedProperty<C>("SortingHints", &C::SortingHints, &C::SetSortingHints),
        PublishedProperty<C>("SortMode", &C::SortMode, &C::SetSortMode),
    };
    return table;
}

TPascalSortingOptions& PascalSortingOptions() {
    static TPascalSortingOptions instance;
    return instance;
}

TCSharpSortingOptions& CSharpSortingOptions() {
    static TCSharpSortingOptions instance;
    return instance;
}

TSortingOptionsBase& SortingOptions(int languageCode) {
    // Any code other than the C# one, unknown codes included, falls back to the Pascal options.
    if (languageCode == kCSharpLanguageCode) return CSharpSortingOptions();
    return PascalSortingOptions();
}

TSortingOptionsObserver::TSortingOptionsObserver(THandler handler) : handler_(std::move(handler)) {
    // The dispatcher holds only this raw pointer; the destructor's Remove is what keeps it from
    // calling an observer that no longer exists.
    TSortingOptionsEventDispatcher::Instance().Add(this);
}

TSortingOptionsObserver::~TSortingOptionsObserver() {
    TSortingOptionsEventDispatcher::Instance().Remove(this);
}

TSortingOptionsEventDispatcher& TSortingOptionsEventDispatcher::Instance() {
    static TSortingOptionsEventDispatcher instance;
    return instance;
}

void TSortingOptionsEventDispatcher::Add(TSortingOptionsObserver* observer) {
    observers_.push_back(observer);
}

void TSortingOptionsEventDispatcher::Remove(TSortingOptionsObserver* observer) {
    // Removes every occurrence of the pointer; removing one that was never added changes nothing.
    std::erase(observers_, observer);
}

void TSortingOptionsEventDispatcher::Notify(int languageCode) {
    // A handler may create or destroy observers: walk a copy, skipping the ones gone meanwhile.
    auto snapshot = observers_;
    for (auto* o : snapshot)
        if (std::find(observers_.begin(), observers_.end(), o) != observers_.end() && o->handler_)
            o->handler_(languageCode);
}

void RegisterSortingOptions(TQorSettingsStore& store) {
    store.Register(slPascal, lsSorting, ObjectHandler(PascalSortingOptions()));
    store.Register(slCSharp, lsSorting, ObjectHandler(CSharpSortingOptions()));
}

} // namespace wf
