#pragma once
// The editing options of one source language, and the options of rename with links. Both are
// plain option objects: their published properties stream generically through the settings
// store (one value per property; a missing value keeps the default; setters clamp).
#include "engine/model/model_types.h"
#include "settings/model_kinds.h"
#include "settings/persistent.h"

#include <functional>
#include <memory>
#include <string>

namespace wf {

class TQorSettingsStore;

// What happens to a property's access methods when the property is deleted.
enum TAccessMethodDelMode { dmAsk, dmLeave, dmDelete };
enum TRenameScope { rsMethod, rsClass, rsModule };
// What happens to extracted code at its old place.
enum TExtractMethodMode { exmLeave, exmComment, exmTODOComment, exmRemove };
enum TInterfaceWizardStyle { idsShowAlways, idsShowNonTrivials, idsShowNever };
enum TPropertyCompletionMode { pcmConfirmation, pcmEnabled, pcmDisabled };
enum TParamRenameMode { prmAsk, prmDisabled, prmEnabled };

WF_ENUM_NAMES(TAccessMethodDelMode, "dmAsk", "dmLeave", "dmDelete");
WF_ENUM_NAMES(TRenameScope, "rsMethod", "rsClass", "rsModule");
WF_ENUM_NAMES(TExtractMethodMode, "exmLeave", "exmComment", "exmTODOComment", "exmRemove");
WF_ENUM_NAMES(TInterfaceWizardStyle, "idsShowAlways", "idsShowNonTrivials", "idsShowNever");
WF_ENUM_NAMES(TPropertyCompletionMode, "pcmConfirmation", "pcmEnabled", "pcmDisabled");
WF_ENUM_NAMES(TParamRenameMode, "prmAsk", "prmDisabled", "prmEnabled");

inline constexpr int kMinBlockIndention = 1, kMaxBlockIndention = 12;
inline constexpr int kMinWrapIndention = 0, kMaxWrapIndention = 20;
inline constexpr int kMinWrapMargin = 40, kMaxWrapMargin = 1024;

// The default to-do line: "// TODO -cVlm: <!Location!> default body inserted".
std::string DefaultToDoText();

// P(type, name, default, setter kind), in declaration order. CUSTOM setters clamp or filter.
#define WF_MODULE_EDITOR_OPTIONS(P)                                                                \
    P(TAccessMethodDelMode, AccessMethodDelMode, dmAsk, PLAIN)                                     \
    P(mk::TVisibility, AddMethodVisibility, mk::scPublic, PLAIN)                                   \
    P(mk::TVisibility, AddPropertyVisibility, mk::scPublic, PLAIN)                                 \
    P(bool, AddToDoItem, true, PLAIN)                                                              \
    P(bool, AutoCompleteUsedUnits, true, PLAIN)                                                    \
    P(bool, AutoIDESync, false, CUSTOM)                                                            \
    P(int, BlockIndention, 2, CUSTOM)                                                              \
    P(bool, CanAutoIDESync, false, CUSTOM)                                                         \
    P(std::string, CommentEntityText, "// TODO: <!Location!>", PLAIN)                              \
    P(std::string, CommentText, "", PLAIN)                                                         \
    P(TRenameScope, DefaultRenameScope, rsMethod, PLAIN)                                           \
    P(bool, DeleteAccessMembers, true, PLAIN)                                                      \
    P(bool, ExplicitlyImplementInterfaces, false, PLAIN)                                           \
    P(TExtractMethodMode, ExtractMethodMode, exmTODOComment, PLAIN)                                \
    P(mk::TVisibility, ImplementInterfaceVisibility, mk::scStrictPrivate, PLAIN)                   \
    P(bool, InsertMembersSorted, true, PLAIN)                                                      \
    P(TInterfaceWizardStyle, InterfaceWizardStyle, idsShowAlways, PLAIN)                           \
    P(TPropertyCompletionMode, PropertyCompletionMode, pcmConfirmation, PLAIN)                     \
    P(bool, ReplaceAllExpressions, false, PLAIN)                                                   \
    P(bool, SelectLanguageToken, false, PLAIN)                                                     \
    P(std::string, ToDoText, DefaultToDoText(), PLAIN)                                             \
    P(bool, UseTabs, false, PLAIN)                                                                 \
    P(bool, WarnClearEventHandler, true, PLAIN)                                                    \
    P(int, WrapIndention, 4, CUSTOM)                                                               \
    P(int, WrapMargin, 80, CUSTOM)

#define WF_OPTION_SETTER_PLAIN(Type, Name)                                                         \
    void Set##Name(Type value) {                                                                   \
        f##Name = std::move(value);                                                                \
    }
#define WF_OPTION_SETTER_CUSTOM(Type, Name) void Set##Name(Type value);
#define WF_OPTION_ACCESSORS(Type, Name, Default, Setter)                                           \
    const Type& Name() const {                                                                     \
        return f##Name;                                                                            \
    }                                                                                              \
    WF_OPTION_SETTER_##Setter(Type, Name)
#define WF_OPTION_FIELD(Type, Name, Default, Setter) Type f##Name = Default;

class TModuleEditorOptions : public TPersistent {
public:
    using TFactory = std::function<std::unique_ptr<TModuleEditorOptions>()>;

    TModuleEditorOptions() = default;
    const TPropertyTable& Properties() const override;

    WF_MODULE_EDITOR_OPTIONS(WF_OPTION_ACCESSORS)

    // The options of a language, created on first use from the class registered for it (a plain
    // TModuleEditorOptions otherwise) and kept until the program ends.
    static TModuleEditorOptions& ForLanguage(TSourceLanguageKind kind);
    // Registers the class of a language's options; takes effect when they are first asked for.
    static void RegisterOptionsClass(TSourceLanguageKind kind, TFactory factory);

protected:
    // Whether the language can synchronize declarations with the host automatically; a language
    // that can sets it. Assigning the published property is ignored.
    void AllowAutoIDESync(bool allowed);

private:
    WF_MODULE_EDITOR_OPTIONS(WF_OPTION_FIELD)
};

class TIntelliReplaceOptions : public TPersistent {
public:
    const TPropertyTable& Properties() const override;

    bool IncludeProlog() const { return includeProlog_; }
    void SetIncludeProlog(bool v) { includeProlog_ = v; }
    TParamRenameMode ParamRenameMode() const { return paramRenameMode_; }
    void SetParamRenameMode(TParamRenameMode v) { paramRenameMode_ = v; }
    bool PlainText() const { return plainText_; }
    void SetPlainText(bool v) { plainText_ = v; }
    bool RenameDefaultNames() const { return renameDefaultNames_; }
    void SetRenameDefaultNames(bool v) { renameDefaultNames_ = v; }

    static TIntelliReplaceOptions& Instance();

private:
    bool includeProlog_ = true;
    TParamRenameMode paramRenameMode_ = prmAsk;
    bool plainText_ = true;
    bool renameDefaultNames_ = true;
};

// Registers the editing options of both languages ("\Editing") and the Pascal rename options
// ("\IntelliReplace") with the settings store.
void RegisterEditingOptions(TQorSettingsStore& store);

} // namespace wf
