/*
 * Declares one language's preference set through the WF_PREFERENCES list, which names each
 * preference once as type, name and Pascal default. The list is expanded three times: into a
 * getter and a Set setter per entry, into private f-prefixed fields holding those defaults, and,
 * in the constructor's source, into the property table. The three therefore always agree in names
 * and order. The C# instance starts from the same field defaults, and its constructor then
 * overwrites part of them. The enumeration names registered here let the property codecs stream
 * PropBinding and StateFieldCase as identifiers.
 */
#pragma once
// Naming and code-generation preferences of one language, used when source is generated.
#include "settings/model_kinds.h"
#include "settings/persistent.h"

#include <string>

namespace wf {

// How property access methods are bound.
enum TPropMethodBinding { csmbNonVirtual, csmbVirtual, csmbDynamic };
// How a state field's name is cased from the property's name.
enum TStateFieldCase { sfcUnchanged, sfcCamelCase, sfcLowerCase };

// Each name must stay at its enumerator's position, because EnumName indexes this array by value.
// A binding added without a name here would stream as empty text that does not read back.
// EnumFromName matches without regard to case, so "CSMBVIRTUAL" reads back as csmbVirtual.
WF_ENUM_NAMES(TPropMethodBinding, "csmbNonVirtual", "csmbVirtual", "csmbDynamic");
// The same rule applies here: sfcCamelCase is value 1, so it streams as "sfcCamelCase", and text
// such as " sfccamelcase " is trimmed and reads back as value 1.
WF_ENUM_NAMES(TStateFieldCase, "sfcUnchanged", "sfcCamelCase", "sfcLowerCase");

// The order in which C# member modifiers are written.
inline constexpr const char* kCSharpModifiersOrder =
    "new public protected internal private static virtual abstract override sealed extern "
    "readonly volatile unsafe";

// P(type, name, default of the Pascal instance), in declaration order.
#define WF_PREFERENCES(P)                                                                          \
    P(mk::TVisibility, AccessVisibility, mk::scPrivate)                                            \
    P(bool, ApplyPropCats, false)                                                                  \
    P(bool, AutoDeriveModuleName, false)                                                           \
    P(std::string, AutoModuleNameFormat, "%ss")                                                    \
    P(std::string, ClassPrefix, "T")                                                               \
    P(int, DefaultReadAccess, 1)                                                                   \
    P(int, DefaultWriteAccess, 1)                                                                  \
    P(bool, EmptyInterfaceRoot, false)                                                             \
    P(mk::TBindingKind, EventDispatchBinding, mk::bkStatic)                                        \
    P(std::string, EventDispatchPrefix, "")                                                        \
    P(mk::TVisibility, EventDispatchVisibility, mk::scProtected)                                   \
    P(mk::TVisibility, EventhandlerVisibility, mk::scPrivate)                                      \
    P(std::string, FieldParamPrefix, "A")                                                          \
    P(std::string, InstrumentedMethods, "")                                                        \
    P(std::string, InterfacePrefix, "I")                                                           \
    P(mk::TInterfaceRoot, InterfaceRoot, mk::irIInterface)                                         \
    P(mk::TCallConvention, IntfCallConvention, mk::ccStdCall)                                      \
    P(std::string, ModifiersOrder, "")                                                             \
    P(std::string, MulticastAddPrefix, "add_")                                                     \
    P(mk::TVisibility, MulticastMethodVisibility, mk::scPublic)                                    \
    P(std::string, MulticastRemovePrefix, "remove_")                                               \
    P(bool, MulticastUsesEventVisibility, true)                                                    \
    P(std::string, NewMethodSnippet, "")                                                           \
    P(TPropMethodBinding, PropBinding, csmbNonVirtual)                                             \
    P(bool, PropConstWriteParam, true)                                                             \
    P(bool, PropExtWriteCode, false)                                                               \
    P(bool, PropReadCode, true)                                                                    \
    P(std::string, PropReadSnippet, "Read Code")                                                   \
    P(bool, PropStateField, false)                                                                 \
    P(bool, PropWriteCode, true)                                                                   \
    P(std::string, PropWriteParam, "Value")                                                        \
    P(std::string, PropWriteSnippet, "Write Code")                                                 \
    P(std::string, ReadMethodPrefix, "Get")                                                        \
    P(bool, ShowEmptyParamLists, false)                                                            \
    P(TStateFieldCase, StateFieldCase, sfcUnchanged)                                               \
    P(std::string, StateFieldPrefix, "F")                                                          \
    P(mk::TVisibility, StateFieldVisibility, mk::scPrivate)                                        \
    P(std::string, StructPrefix, "T")                                                              \
    P(bool, UsingInModule, true)                                                                   \
    P(std::string, WriteMethodPrefix, "Set")

// Only the constructor looks at the language: plPascal keeps the list defaults, while plCSharp
// replaces part of them.
enum class TPreferencesLanguage { plPascal, plCSharp };

// Every preference is a published property, so a store streams it under its accessor's name with
// no code of its own. The table entries cast the object back to TPreferences, so they may only be
// given instances of this class.
class TPreferences : public TPersistent {
public:
    // `unspecifiedInterfaceRoot` is the global option that makes Pascal interfaces declare no
    // root either.
    explicit TPreferences(TPreferencesLanguage language = TPreferencesLanguage::plPascal,
                          bool unspecifiedInterfaceRoot = false);
    // Fixed at construction. It has no setter and no table entry, so loading stored values never
    // turns a Pascal instance into a C# one.
    TPreferencesLanguage Language() const { return language_; }
    // Answers one static table shared by all instances of both languages. The entries hold member
    // pointers, not an object, so each call acts on the object passed to it.
    const TPropertyTable& Properties() const override;

// The getter answers a const reference, which PublishedProperty strips to pick the codec of Type.
// The converted value goes to the by-value setter, which moves it into the field. The names Name
// and SetName are what the table entry takes the addresses of, so the two must keep matching
// names.
#define WF_PREFS_ACCESSORS(Type, Name, Default)                                                    \
    const Type& Name() const {                                                                     \
        return f##Name;                                                                            \
    }                                                                                              \
    void Set##Name(Type value) {                                                                   \
        f##Name = std::move(value);                                                                \
    }
    // Expands to, for example, AccessVisibility() and SetAccessVisibility(mk::TVisibility). The
    // fields they use are declared below, which class scope allows.
    WF_PREFERENCES(WF_PREFS_ACCESSORS)
#undef WF_PREFS_ACCESSORS

private:
    // Set from the constructor argument, while the fields below take their list defaults.
    TPreferencesLanguage language_;
    // Each entry becomes an f-prefixed field holding the list default. For example, std::string
    // fAutoModuleNameFormat = "%ss", which the C# constructor later replaces with "%s".
    WF_PREFERENCES(WF_PROP_FIELD)
};

} // namespace wf
