/*
 * Declares the code model's enumerations, the bit-mask set types and set helpers that hold them,
 * and the conversions to text and identifier names. Enum values double as bit positions and as
 * indices into the text tables in model_types.cpp, so the order of each enumeration is fixed by
 * both. Item kinds get their own 32-bit set type with constant groupings. The smaller sets use the
 * generic Has, Include, Exclude and SetIn helpers, and SetText renders any set for dumps.
 */
#pragma once
// The enumerations of the code model, their sets and their text forms. Every enumeration is one
// byte; sets are bit masks (bit n for value n) sized as the persisted format expects.
#include "engine/tokens/token_kinds.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace wf {

// Values are explicit because they are bit positions in TCodeItemKinds and indices into the
// kind-name table. Renumbering changes persisted sets and every ordinal lookup.
enum TCodeItemKind : uint8_t {
    ckNone = 0,
    ckError = 1,
    ckCustom = 2,
    ckModule = 3,
    ckModuleSection = 4,
    ckUses = 5,
    ckDelegate = 6,
    ckFunctionPointer = 7,
    ckMethodReference = 8,
    ckVlmTag = 9,
    ckVar = 10,
    ckNameSpace = 11,
    ckEnum = 12,
    ckEnumValue = 13,
    ckUnhandledType = 14,
    ckCodeSection = 15,
    ckVisibility = 16,
    ckProcedure = 17,
    ckClass = 18,
    ckInterface = 19,
    ckRecord = 20,
    ckObject = 21,
    ckDispInterface = 22,
    ckHelper = 23,
    ckRecordHelper = 24,
    ckField = 25,
    ckMethod = 26,
    ckProperty = 27,
    ckEvent = 28,
    ckResClause = 29,
    ckVariantSection = 30,
    ckMethodImpl = 31,
};
// Must equal the number of TCodeItemKind values; 32 kinds exactly fill the 32-bit TCodeItemKinds
// mask.
inline constexpr int kCodeItemKindCount = 32;

using TCodeItemKinds = uint32_t;
constexpr TCodeItemKinds KindBit(TCodeItemKind k) {
    // For example, ckMethod (26) gives 1 << 26. A kind of 32 or more would shift past the width of
    // the mask.
    return TCodeItemKinds(1) << k;
}
constexpr bool InKinds(TCodeItemKinds set, TCodeItemKind k) {
    return (set >> k) & 1u;
}
template <class... K> constexpr TCodeItemKinds Kinds(K... k) {
    // A fold over |, with 0u as the identity, so Kinds() with no arguments is the empty set.
    return (KindBit(k) | ... | 0u);
}

// The seven class-like kinds, 18 to 24, form the contiguous range that ItemKindOfClassKind maps
// onto.
inline constexpr TCodeItemKinds kTypeKinds =
    Kinds(ckClass, ckInterface, ckRecord, ckObject, ckDispInterface, ckHelper, ckRecordHelper);
// Type kinds plus the other kinds that can enclose declarations.
inline constexpr TCodeItemKinds kScopeKinds = kTypeKinds | Kinds(ckModule, ckNameSpace, ckEnum);
inline constexpr TCodeItemKinds kDelegateKinds =
    Kinds(ckDelegate, ckFunctionPointer, ckMethodReference);
// The three kinds that represent routines.
inline constexpr TCodeItemKinds kRoutineKinds = Kinds(ckProcedure, ckMethod, ckMethodImpl);

// The order matters for the text tables and for VisibilityBit. The eight values exactly fill the
// 8-bit TVisibilities.
enum TVisibility : uint8_t {
    scDefault,
    scStrictPrivate,
    scPrivate,
    scStrictProtected,
    scProtected,
    scPublic,
    scPublished,
    scAutomated,
};
using TVisibilities = uint8_t;
constexpr TVisibilities VisibilityBit(TVisibility v) {
    // The shift happens in unsigned int and the result is narrowed to the 8-bit set type.
    return TVisibilities(1u << v);
}

// The first five values line up with the keywords in MethodKindOfKeyword. mkMethod comes last and
// has no keyword.
enum TMethodKind : uint8_t {
    mkConstructor,
    mkDestructor,
    mkProcedure,
    mkFunction,
    mkOperator,
    mkMethod
};
enum TBindingKind : uint8_t { bkStatic, bkVirtual, bkAbstract, bkOverride, bkDynamic, bkMessage };
enum TCallConvention : uint8_t {
    ccDefault,
    ccRegister,
    ccPascal,
    ccCDecl,
    ccStdCall,
    ccExport,
    ccSafeCall,
    ccFar,
};

// Nineteen directives, stored as bits of the 32-bit TMethodDirectives.
enum TMethodDirective : uint8_t {
    pdForward,
    pdExternal,
    pdOverload,
    pdUnsafe,
    pdInline,
    pdDelayed,
    pdVirtual,
    pdDynamic,
    pdAbstract,
    pdMessage,
    pdOverride,
    pdStatic,
    pdReintroduce,
    pdSealed,
    pdPartial,
    pdClassMethod,
    pdAsync,
    pdLocked,
    pdEmpty,
};
using TMethodDirectives = uint32_t;

enum THintDirective : uint8_t { hdDeprecated, hdPlatform, hdLibrary, hdExperimental };
using THintDirectives = uint8_t;

enum TDefaultSpecifier : uint8_t { dsUnspecified, dsDefault, dsNoDefault };

// clClass..clRecordHelper must stay contiguous and parallel to ckClass..ckRecordHelper for the
// offset conversions.
enum TClassKind : uint8_t {
    clUndefined,
    clClass,
    clInterface,
    clRecord,
    clObject,
    clDispInterface,
    clHelper,
    clRecordHelper,
    clModule,
};

// Nine directives, so the set needs 16 bits rather than 8.
enum TClassDirective : uint8_t {
    cldAbstract,
    cldPureAbstract,
    cldSealed,
    cldReintroduce,
    cldUnsafe,
    cldPacked,
    cldStatic,
    cldPartial,
    cldForward,
};
using TClassDirectives = uint16_t;

enum TClassItemWarning : uint8_t { cwRegion, cwDirective, cwAttribute, cwIrregularMetaData };
using TClassItemWarnings = uint8_t;

enum TFieldKind : uint8_t { fkInstance, fkStatic, fkConst, fkResourceString };
enum TFieldDirective : uint8_t { foReintroduce, foReadOnly, foVolatile, foUnsafe };
using TFieldDirectives = uint8_t;

// Sixteen directives use every bit of the 16-bit TPropertyDirectives; one more would need a wider
// type.
enum TPropertyDirective : uint8_t {
    prArray,
    prDefaultArray,
    prIndex,
    prStored,
    prReadOnly,
    prWriteOnly,
    prStatic,
    prVirtual,
    prOverride,
    prAbstract,
    prExternal,
    prReintroduce,
    prSealed,
    prUnsafe,
    prAutoImplemented,
    prNotify,
};
using TPropertyDirectives = uint16_t;

enum TDelegateDirective : uint8_t { doReintroduce, doUnsafe };
using TDelegateDirectives = uint8_t;

enum TEnumDirective : uint8_t { eoReintroduce, eoFlags };
using TEnumDirectives = uint8_t;

enum TRWAccessEx : uint8_t { rwNone, rwField, rwMethod, rwCustom };
enum TInterfaceRoot : uint8_t { irIInterface, irIUnknown, irUnspecified };

enum TCodeSectionKind : uint8_t {
    cskUndefined,
    cskVar,
    cskClassVar,
    cskConst,
    cskResourceString,
    cskType,
    cskLabel,
    cskThreadVar,
};

enum TModuleSectionKind : uint8_t {
    msInterface,
    msImplementation,
    msInitialization,
    msFinalization
};
// mtNone and mtUnknown have no heading keyword.
enum TModuleType : uint8_t { mtNone, mtUnknown, mtProgram, mtUnit, mtLibrary, mtPackage };
enum TDocKind : uint8_t { dkDocumentation, dkOneLiner };

enum TDelphiLanguageMode : uint8_t {
    dlmDelphi7Win32,
    dlmDelphi9Win32,
    dlmDelphi10Win32,
    dlmD2009Win32,
    dlmD2010Win32,
    dlmDelphiXEWin32,
    dlmDelphiXE2Win32,
    dlmDelphiXE3Win32,
    dlmDelphiXE4Win32,
    dlmDelphiXE5Win32,
    dlmDelphiXE6Win32,
    dlmDelphiXE7Win32,
    dlmDelphiDotNet,
    dlmDelphiDotNet2,
};
// Must match the number of TDelphiLanguageMode values and the size of the mode-text table.
inline constexpr int kDelphiLanguageModeCount = 14;

enum TCSharpLanguageMode : uint8_t { clmCSharp1, clmCSharp2, clmCSharp3, clmCSharp4, clmCSharp5 };
// Must match the number of TCSharpLanguageMode values and the size of the mode-text table.
inline constexpr int kCSharpLanguageModeCount = 5;

// Set helpers for the small bit-mask sets above.
template <class Set, class E> constexpr bool Has(Set set, E e) {
    // Works for any integer set type. The enum is converted to unsigned so the shift count is
    // never negative.
    return (set >> unsigned(e)) & 1u;
}
template <class Set, class E> constexpr void Include(Set& set, E e) {
    // Set(1) is shifted after integer promotion, and the result is narrowed back to the set type,
    // so small sets keep their width.
    set = Set(set | (Set(1) << unsigned(e)));
}
template <class Set, class E> constexpr void Exclude(Set& set, E e) {
    set = Set(set & ~(Set(1) << unsigned(e)));
}
template <class Set, class E> constexpr void SetIn(Set& set, E e, bool on) {
    // Sets or clears one bit from a flag, so callers can avoid branching between Include and
    // Exclude.
    on ? Include(set, e) : Exclude(set, e);
}

// --- Text forms (display and generated source)
std::string_view VisibilityText(TVisibility v);       // "strict private"...
std::string_view CSharpVisibilityText(TVisibility v); // "private", "internal"... by position
std::string_view MethodKindText(TMethodKind k);       // Pascal: "constructor"...
std::string_view CSharpMethodKindText(TMethodKind k); // "finalizer" for destructors
std::string_view BindingKindText(TBindingKind k);     // abstract reads "virtual"
std::string_view CallConventionText(TCallConvention c);
std::string_view HintDirectiveText(THintDirective d);
std::string_view DefaultSpecifierText(TDefaultSpecifier d);
std::string_view ClassKindText(TClassKind k);       // "class helper"...
std::string_view CSharpClassKindText(TClassKind k); // the record kind reads "struct"
std::string_view ClassDirectiveText(TClassDirective d);
std::string_view InterfaceRootText(TInterfaceRoot r);
std::string_view CodeSectionKindText(TCodeSectionKind k);
std::string_view ModuleSectionKindText(TModuleSectionKind k);
std::string_view ModuleTypeText(TModuleType t); // heading keyword, empty for mtNone/mtUnknown
std::string_view SourceLanguageKindText(TSourceLanguageKind k);
std::string_view DelphiLanguageModeText(TDelphiLanguageMode m);
std::string_view CSharpLanguageModeText(TCSharpLanguageMode m);

// The routine keyword (CONSTRUCTOR ... OPERATOR, any case) as a method kind.
bool MethodKindOfKeyword(std::string_view word, TMethodKind& kind);

// Identifier names of the values ("ckMethod", "pdOverload"...), used when dumping a model.
std::string_view CodeItemKindName(TCodeItemKind k);
std::string_view VisibilityName(TVisibility v);
std::string_view MethodKindName(TMethodKind k);
std::string_view CallConventionName(TCallConvention c);
std::string_view MethodDirectiveName(TMethodDirective d);
std::string_view HintDirectiveName(THintDirective d);
std::string_view DefaultSpecifierName(TDefaultSpecifier d);
std::string_view ClassKindName(TClassKind k);
std::string_view ClassDirectiveName(TClassDirective d);
std::string_view ClassItemWarningName(TClassItemWarning w);
std::string_view FieldKindName(TFieldKind k);
std::string_view FieldDirectiveName(TFieldDirective d);
std::string_view PropertyDirectiveName(TPropertyDirective d);
std::string_view DelegateDirectiveName(TDelegateDirective d);
std::string_view EnumDirectiveName(TEnumDirective d);
std::string_view CodeSectionKindName(TCodeSectionKind k);
std::string_view ModuleSectionKindName(TModuleSectionKind k);
std::string_view ModuleTypeName(TModuleType t);

// "[a,b]" from a set, naming each member with `name`.
template <class Set, class NameFn> std::string SetText(Set set, int count, NameFn name) {
    // Only bits 0..count-1 are examined, so higher bits are ignored. For example, set 0b101 with
    // count 3 gives "[n(0),n(2)]", and an empty set gives "[]".
    std::string s = "[";
    for (int i = 0; i < count; ++i)
        if ((set >> i) & 1u) {
            // A size above 1 means a name already follows the bracket, so a separator is needed.
            if (s.size() > 1) s += ',';
            s += name(i);
        }
    return s + "]";
}

// Class kind <-> item kind.
TCodeItemKind ItemKindOfClassKind(TClassKind k);
// Inverse of ItemKindOfClassKind over the class-like range and ckModule.
TClassKind ClassKindOfItemKind(TCodeItemKind k);

} // namespace wf
