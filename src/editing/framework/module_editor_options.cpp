/*
 * Implements the two option objects. A property table is built from the option-list macro, and the
 * setters clamp or filter their values. Each language has one options object, kept in three static
 * slots guarded by a mutex. A language may register a factory for its options class, and
 * ForLanguage builds the instance from that factory on the first request, so a registration only
 * takes effect if it comes before that request. RegisterEditingOptions asks for the Pascal and C#
 * objects and hands them, with the single rename-options object, to the settings store.
 */
#include "editing/framework/module_editor_options.h"

#include "common/format.h"
#include "settings/settings_store.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace wf {

std::string DefaultToDoText() {
    return Format("// TODO -cVlm: <!%s!> %s", "Location", "default body inserted");
}

const TPropertyTable& TModuleEditorOptions::Properties() const {
    // Built once, on the first call, by a function-local static initializer, and shared by every
    // options object.
    static const TPropertyTable table = [] {
#define WF_OPTION_ENTRY(Type, Name, ...) WF_PROP_TABLE_ENTRY(TModuleEditorOptions, Type, Name)
        TPropertyTable t{WF_MODULE_EDITOR_OPTIONS(WF_OPTION_ENTRY)};
#undef WF_OPTION_ENTRY
        // The language decides whether automatic synchronization is possible; not stored.
        for (auto& p : t)
            if (p.Name == "CanAutoIDESync") p.IsStored = [](const TPersistent&) { return false; };
        return t;
    }();
    return table;
}

void TModuleEditorOptions::SetAutoIDESync(bool value) {
    // SetAutoIDESync(true) stores false while CanAutoIDESync is false, so automatic
    // synchronization stays off until the language allows it.
    fAutoIDESync = value && fCanAutoIDESync;
}

// Ignores the value, so loading CanAutoIDESync from settings cannot turn it on; only
// AllowAutoIDESync changes it.
void TModuleEditorOptions::SetCanAutoIDESync(bool) {}

void TModuleEditorOptions::AllowAutoIDESync(bool allowed) {
    fCanAutoIDESync = allowed;
    // Withdrawing permission also clears AutoIDESync, so it is never left true without permission.
    if (!allowed) fAutoIDESync = false;
}

void TModuleEditorOptions::SetBlockIndention(int value) {
    // For example, 0 becomes 1 and 20 becomes 12.
    fBlockIndention = std::clamp(value, kMinBlockIndention, kMaxBlockIndention);
}

void TModuleEditorOptions::SetWrapIndention(int value) {
    fWrapIndention = std::clamp(value, kMinWrapIndention, kMaxWrapIndention);
}

void TModuleEditorOptions::SetWrapMargin(int value) {
    fWrapMargin = std::clamp(value, kMinWrapMargin, kMaxWrapMargin);
}

namespace {
struct TOptionsSlots {
    std::mutex lock;
    std::array<TModuleEditorOptions::TFactory, 3> factories;
    std::array<std::unique_ptr<TModuleEditorOptions>, 3> instances;
};
TOptionsSlots& Slots() {
    static TOptionsSlots slots;
    return slots;
}
size_t SlotOf(TSourceLanguageKind kind) {
    auto i = static_cast<size_t>(kind);
    // Kinds numbered 3 or above fall back to slot 0 instead of indexing past the arrays.
    return i < 3 ? i : 0;
}
} // namespace

TModuleEditorOptions& TModuleEditorOptions::ForLanguage(TSourceLanguageKind kind) {
    TOptionsSlots& s = Slots();
    // The same lock guards RegisterOptionsClass, so concurrent callers see one instance per slot.
    std::lock_guard guard(s.lock);
    auto& instance = s.instances[SlotOf(kind)];
    if (!instance) {
        auto& factory = s.factories[SlotOf(kind)];
        // Once created, the instance stays; a factory registered later for the kind is never used.
        instance = factory ? factory() : std::make_unique<TModuleEditorOptions>();
    }
    return *instance;
}

void TModuleEditorOptions::RegisterOptionsClass(TSourceLanguageKind kind, TFactory factory) {
    TOptionsSlots& s = Slots();
    std::lock_guard guard(s.lock);
    s.factories[SlotOf(kind)] = std::move(factory);
}

const TPropertyTable& TIntelliReplaceOptions::Properties() const {
    using C = TIntelliReplaceOptions;
    static const TPropertyTable table{
        PublishedProperty<C>("IncludeProlog", &C::IncludeProlog, &C::SetIncludeProlog),
        PublishedProperty<C>("ParamRenameMode", &C::ParamRenameMode, &C::SetParamRenameMode),
        PublishedProperty<C>("PlainText", &C::PlainText, &C::SetPlainText),
        PublishedProperty<C>("RenameDefaultNames", &C::RenameDefaultNames,
                             &C::SetRenameDefaultNames),
    };
    return table;
}

TIntelliReplaceOptions& TIntelliReplaceOptions::Instance() {
    static TIntelliReplaceOptions instance;
    return instance;
}

// Calling this creates the Pascal and C# objects, so their options classes must be registered
// first.
void RegisterEditingOptions(TQorSettingsStore& store) {
    store.Register(slPascal, lsEditing,
                   ObjectHandler(TModuleEditorOptions::ForLanguage(lanPascal)));
    store.Register(slCSharp, lsEditing,
                   ObjectHandler(TModuleEditorOptions::ForLanguage(lanCSharp)));
    store.Register(slPascal, lsIntelliReplace, ObjectHandler(TIntelliReplaceOptions::Instance()));
}

} // namespace wf
