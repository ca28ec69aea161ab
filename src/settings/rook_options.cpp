/*
 * Implements the shared option object and the observer link behind it. Each setter goes through
 * Assign, which calls Notify, and Notify hands the change kinds to the handler of each observer
 * that is still attached. Observers add themselves when constructed and remove themselves when
 * destroyed. If the options object is destroyed first, it clears each observer's back pointer, so
 * the observer's later destructor skips the removal.
 */
#include "settings/rook_options.h"

#include "settings/platform.h"

#include <algorithm>
#include <memory>

namespace wf {

TRookOptions::TRookOptions(std::string defaultFontName, std::string defaultThemeName) {
    fFontName = std::move(defaultFontName);
    fTBXThemeName = std::move(defaultThemeName);
}

TRookOptions::~TRookOptions() {
    // Observers that outlive the options see a null pointer, so they never call RemoveObserver on
    // a destroyed object.
    for (TRookOptionsObserver* o : observers_) o->options_ = nullptr;
}

TRookOptions& TRookOptions::Instance() {
    // The lambda runs once, on the first call; without a platform the constructor's own default
    // names are used.
    static std::unique_ptr<TRookOptions> instance = [] {
        ISettingsPlatform* platform = SettingsPlatform();
        return platform ? std::make_unique<TRookOptions>(platform->DefaultFontName(),
                                                         platform->DefaultThemeName())
                        : std::make_unique<TRookOptions>();
    }();
    return *instance;
}

const TPropertyTable& TRookOptions::Properties() const {
#define WF_ROOK_ENTRY(Type, Name, ...) WF_PROP_TABLE_ENTRY(TRookOptions, Type, Name)
    static const TPropertyTable table{WF_ROOK_OPTIONS(WF_ROOK_ENTRY)};
#undef WF_ROOK_ENTRY
    return table;
}

int TRookOptions::ClampSyncDelay(int ms) {
    return std::clamp(ms, kMinSyncDelay, kMaxSyncDelay);
}

TCodeItemKindSet TRookOptions::KeepModuleSubItems(TCodeItemKindSet kinds) {
    // Only module sections and uses can be selected; e.g. a set holding ckUses and any other kind
    // comes back as just ckUses.
    return kinds & TCodeItemKindSet{mk::ckModuleSection, mk::ckUses};
}

void TRookOptions::Notify(TRookOptionsChanges changes) {
    // An observer may go away while others are told; only those still attached hear of it.
    std::vector<TRookOptionsObserver*> snapshot = observers_;
    for (TRookOptionsObserver* o : snapshot)
        if (std::find(observers_.begin(), observers_.end(), o) != observers_.end() && o->handler_)
            o->handler_(changes);
}

void TRookOptions::AddObserver(TRookOptionsObserver* observer) {
    observers_.push_back(observer);
}

void TRookOptions::RemoveObserver(TRookOptionsObserver* observer) {
    std::erase(observers_, observer);
}

TRookOptionsChanges AllRookOptionsChanges() {
    return TRookOptionsChanges{ocGeneral, ocSyncDelay, ocFont,
                               ocLayout,  ocToolbars,  ocModuleSubItems};
}

TRookOptionsObserver::TRookOptionsObserver(THandler handler, TRookOptions& options)
    : options_(&options), handler_(std::move(handler)) {
    options_->AddObserver(this);
    if (handler_) handler_(AllRookOptionsChanges());
}

TRookOptionsObserver::~TRookOptionsObserver() {
    if (options_) options_->RemoveObserver(this);
}

} // namespace wf
