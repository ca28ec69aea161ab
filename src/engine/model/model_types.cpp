/*
 * Converts the model's one-byte enumerations to text through constant tables indexed by the enum
 * value. There are two families: display and source keywords (...Text), and identifier spellings
 * for model dumps (...Name). Every lookup goes through Pick, so a value past the end of its table
 * yields an empty view instead of reading out of bounds. Each table's order must match its
 * enumeration in model_types.h; inserting an enum value without updating the table shifts every
 * later string. The file also parses routine keywords into method kinds and maps class kinds to
 * and from item kinds by fixed offset.
 */
#include "engine/model/model_types.h"

#include "common/text.h"

#include <array>

namespace wf {

namespace {

// Enum arguments promote to unsigned, so the only range check needed is i < N. An empty view
// signals "no text" for an out-of-range value and for deliberately empty entries alike.
template <size_t N>
std::string_view Pick(const std::array<std::string_view, N>& table, unsigned i) {
    return i < N ? table[i] : std::string_view();
}

// Eight entries, one per TVisibility value from scDefault to scAutomated.
constexpr std::array<std::string_view, 8> kVisibility = {
    "default",   "strict private", "private",   "strict protected",
    "protected", "public",         "published", "automated"};
// C# has six visibilities; they take the first six places of the enumeration.
constexpr std::array<std::string_view, 6> kCSharpVisibility = {
    "default", "private", "internal", "protected", "protected internal", "public"};
// The order follows TMethodKind. mkMethod has no Pascal keyword of its own but still gets a text
// here.
constexpr std::array<std::string_view, 6> kMethodKind = {"constructor", "destructor", "procedure",
                                                         "function",    "operator",   "method"};
// Differs from kMethodKind only at index 1, the destructor kind.
constexpr std::array<std::string_view, 6> kCSharpMethodKind = {
    "constructor", "finalizer", "procedure", "function", "operator", "method"};
// Two entries share the same text, so this table cannot be inverted back to a binding kind.
constexpr std::array<std::string_view, 6> kBinding = {"static",   "virtual", "virtual",
                                                      "override", "dynamic", "message"};
constexpr std::array<std::string_view, 8> kCallConvention = {
    "default", "register", "pascal", "cdecl", "stdcall", "export", "safecall", "far"};
constexpr std::array<std::string_view, 4> kHint = {"deprecated", "platform", "library",
                                                   "experimental"};
// dsUnspecified renders as nothing, so callers can append the result without emitting a directive.
constexpr std::array<std::string_view, 3> kDefaultSpec = {"", "default", "no default"};
// Index 0 (clUndefined) is empty and index 8 is clModule, matching the nine TClassKind values.
constexpr std::array<std::string_view, 9> kClassKind = {
    "",       "class",         "interface",    "record",
    "object", "dispinterface", "class helper", "record helper",
    "module"};
// Positional like the others: the value at index 3 (cldReintroduce) renders as "new".
constexpr std::array<std::string_view, 9> kClassDirective = {"abstract", "pureabstract", "sealed",
                                                             "new",      "unsafe",       "packed",
                                                             "static",   "partial",      "forward"};
// irUnspecified, the last value, yields empty text.
constexpr std::array<std::string_view, 3> kInterfaceRoot = {"IInterface", "IUnknown", ""};
// cskUndefined is empty, so an undefined section produces no keyword.
constexpr std::array<std::string_view, 8> kCodeSection = {
    "", "var", "class var", "const", "resourcestring", "type", "label", "threadvar"};
constexpr std::array<std::string_view, 4> kModuleSection = {"interface", "implementation",
                                                            "initialization", "finalization"};
// Both mtNone and mtUnknown map to empty text. TModuleItem::GetDeclaration relies on this to emit
// a bare name with no heading.
constexpr std::array<std::string_view, 6> kModuleType = {"",     "",        "program",
                                                         "unit", "library", "package"};
// Indexed by TSourceLanguageKind; the first entry is empty.
constexpr std::array<std::string_view, 3> kLanguageKind = {"", "Pascal", "C#"};
// Fourteen entries, matching kDelphiLanguageModeCount and the TDelphiLanguageMode values in order.
constexpr std::array<std::string_view, 14> kDelphiMode = {
    "Delphi 7 win32",      "Delphi 2005 win32",   "Delphi 2006 win32",   "Delphi 2009 win32",
    "Delphi 2010 win32",   "Delphi XE win32",     "Delphi XE2 win32/64", "Delphi XE3 win32/64",
    "Delphi XE4 win32/64", "Delphi XE5 win32/64", "Delphi XE6 win32/64", "Delphi XE7 win32/64",
    "Delphi.Net",          "Delphi.Net 2"};
// Five entries, matching kCSharpLanguageModeCount.
constexpr std::array<std::string_view, 5> kCSharpMode = {
    "C# version 1", "C# version 2", "C# version 3", "C# version 4", "C# version 5"};

// Thirty-two identifier spellings, one per TCodeItemKind value in numeric order, so its size must
// equal kCodeItemKindCount.
constexpr std::array<std::string_view, 32> kKindNames = {"ckNone",
                                                         "ckError",
                                                         "ckCustom",
                                                         "ckModule",
                                                         "ckModuleSection",
                                                         "ckUses",
                                                         "ckDelegate",
                                                         "ckFunctionPointer",
                                                         "ckMethodReference",
                                                         "ckVlmTag",
                                                         "ckVar",
                                                         "ckNameSpace",
                                                         "ckEnum",
                                                         "ckEnumValue",
                                                         "ckUnhandledType",
                                                         "ckCodeSection",
                                                         "ckVisibility",
                                                         "ckProcedure",
                                                         "ckClass",
                                                         "ckInterface",
                                                         "ckRecord",
                                                         "ckObject",
                                                         "ckDispInterface",
                                                         "ckHelper",
                                                         "ckRecordHelper",
                                                         "ckField",
                                                         "ckMethod",
                                                         "ckProperty",
                                                         "ckEvent",
                                                         "ckResClause",
                                                         "ckVariantSection",
                                                         "ckMethodImpl"};
// The identifier tables below mirror the enum declarations exactly, including the prefixes, so a
// dump shows the same spelling the source uses.
constexpr std::array<std::string_view, 8> kVisibilityNames = {
    "scDefault",   "scStrictPrivate", "scPrivate",   "scStrictProtected",
    "scProtected", "scPublic",        "scPublished", "scAutomated"};
constexpr std::array<std::string_view, 6> kMethodKindNames = {
    "mkConstructor", "mkDestructor", "mkProcedure", "mkFunction", "mkOperator", "mkMethod"};
constexpr std::array<std::string_view, 8> kCallConventionNames = {
    "ccDefault", "ccRegister", "ccPascal",   "ccCDecl",
    "ccStdCall", "ccExport",   "ccSafeCall", "ccFar"};
// Nineteen names for pdForward through pdEmpty, which fit in the 32-bit TMethodDirectives mask.
constexpr std::array<std::string_view, 19> kMethodDirectiveNames = {
    "pdForward",     "pdExternal", "pdOverload",    "pdUnsafe",   "pdInline",
    "pdDelayed",     "pdVirtual",  "pdDynamic",     "pdAbstract", "pdMessage",
    "pdOverride",    "pdStatic",   "pdReintroduce", "pdSealed",   "pdPartial",
    "pdClassMethod", "pdAsync",    "pdLocked",      "pdEmpty"};
constexpr std::array<std::string_view, 4> kHintNames = {"hdDeprecated", "hdPlatform", "hdLibrary",
                                                        "hdExperimental"};
constexpr std::array<std::string_view, 3> kDefaultSpecNames = {"dsUnspecified", "dsDefault",
                                                               "dsNoDefault"};
constexpr std::array<std::string_view, 9> kClassKindNames = {
    "clUndefined",     "clClass",  "clInterface",    "clRecord", "clObject",
    "clDispInterface", "clHelper", "clRecordHelper", "clModule"};
constexpr std::array<std::string_view, 9> kClassDirectiveNames = {
    "cldAbstract", "cldPureAbstract", "cldSealed",  "cldReintroduce", "cldUnsafe",
    "cldPacked",   "cldStatic",       "cldPartial", "cldForward"};
constexpr std::array<std::string_view, 4> kWarningNames = {"cwRegion", "cwDirective", "cwAttribute",
                                                           "cwIrregularMetaData"};
constexpr std::array<std::string_view, 4> kFieldKindNames = {"fkInstance", "fkStatic", "fkConst",
                                                             "fkResourceString"};
constexpr std::array<std::string_view, 4> kFieldDirectiveNames = {"foReintroduce", "foReadOnly",
                                                                  "foVolatile", "foUnsafe"};
// Sixteen names, exactly filling the bits of the 16-bit TPropertyDirectives mask.
constexpr std::array<std::string_view, 16> kPropertyDirectiveNames = {
    "prArray",  "prDefaultArray", "prIndex",           "prStored",   "prReadOnly", "prWriteOnly",
    "prStatic", "prVirtual",      "prOverride",        "prAbstract", "prExternal", "prReintroduce",
    "prSealed", "prUnsafe",       "prAutoImplemented", "prNotify"};
constexpr std::array<std::string_view, 2> kDelegateDirectiveNames = {"doReintroduce", "doUnsafe"};
constexpr std::array<std::string_view, 2> kEnumDirectiveNames = {"eoReintroduce", "eoFlags"};
constexpr std::array<std::string_view, 8> kCodeSectionNames = {
    "cskUndefined",      "cskVar",  "cskClassVar", "cskConst",
    "cskResourceString", "cskType", "cskLabel",    "cskThreadVar"};
constexpr std::array<std::string_view, 4> kModuleSectionNames = {
    "msInterface", "msImplementation", "msInitialization", "msFinalization"};
// Unlike kModuleType, both mtNone and mtUnknown have names here, so dumps distinguish them.
constexpr std::array<std::string_view, 6> kModuleTypeNames = {"mtNone", "mtUnknown", "mtProgram",
                                                              "mtUnit", "mtLibrary", "mtPackage"};

} // namespace

std::string_view VisibilityText(TVisibility v) {
    // Each wrapper just forwards its enum to Pick with the matching table, so out-of-range values
    // give empty text.
    return Pick(kVisibility, v);
}
std::string_view CSharpVisibilityText(TVisibility v) {
    // For example, scStrictPrivate (1) reads "private", scProtected (4) reads "protected
    // internal", and scPublished and scAutomated give empty text.
    return Pick(kCSharpVisibility, v);
}
std::string_view MethodKindText(TMethodKind k) {
    return Pick(kMethodKind, k);
}
std::string_view CSharpMethodKindText(TMethodKind k) {
    return Pick(kCSharpMethodKind, k);
}
std::string_view BindingKindText(TBindingKind k) {
    return Pick(kBinding, k);
}
std::string_view CallConventionText(TCallConvention c) {
    return Pick(kCallConvention, c);
}
std::string_view HintDirectiveText(THintDirective d) {
    return Pick(kHint, d);
}
std::string_view DefaultSpecifierText(TDefaultSpecifier d) {
    return Pick(kDefaultSpec, d);
}
std::string_view ClassKindText(TClassKind k) {
    return Pick(kClassKind, k);
}
std::string_view CSharpClassKindText(TClassKind k) {
    // Only the record kind differs from the Pascal text. Every other kind, including empty ones,
    // comes from ClassKindText.
    return k == clRecord ? std::string_view("struct") : ClassKindText(k);
}
std::string_view ClassDirectiveText(TClassDirective d) {
    return Pick(kClassDirective, d);
}
std::string_view InterfaceRootText(TInterfaceRoot r) {
    return Pick(kInterfaceRoot, r);
}
std::string_view CodeSectionKindText(TCodeSectionKind k) {
    return Pick(kCodeSection, k);
}
std::string_view ModuleSectionKindText(TModuleSectionKind k) {
    return Pick(kModuleSection, k);
}
std::string_view ModuleTypeText(TModuleType t) {
    return Pick(kModuleType, t);
}
std::string_view SourceLanguageKindText(TSourceLanguageKind k) {
    return Pick(kLanguageKind, k);
}
std::string_view DelphiLanguageModeText(TDelphiLanguageMode m) {
    return Pick(kDelphiMode, m);
}
std::string_view CSharpLanguageModeText(TCSharpLanguageMode m) {
    return Pick(kCSharpMode, m);
}

bool MethodKindOfKeyword(std::string_view word, TMethodKind& kind) {
    // Five keywords in TMethodKind order, so the match index is the kind. mkMethod has no keyword
    // and can never be returned.
    static constexpr std::array<std::string_view, 5> kKeywords = {
        "CONSTRUCTOR", "DESTRUCTOR", "PROCEDURE", "FUNCTION", "OPERATOR"};
    // Case-insensitive via SameText. For example, "Function" matches index 3, giving mkFunction.
    // On no match, kind is left unchanged and false is returned.
    for (size_t i = 0; i < kKeywords.size(); ++i)
        if (SameText(word, kKeywords[i])) {
            kind = TMethodKind(i);
            return true;
        }
    return false;
}

std::string_view CodeItemKindName(TCodeItemKind k) {
    // The ...Name functions give the identifier spelling used in dumps rather than the source
    // keyword.
    return Pick(kKindNames, k);
}
std::string_view VisibilityName(TVisibility v) {
    return Pick(kVisibilityNames, v);
}
std::string_view MethodKindName(TMethodKind k) {
    return Pick(kMethodKindNames, k);
}
std::string_view CallConventionName(TCallConvention c) {
    return Pick(kCallConventionNames, c);
}
std::string_view MethodDirectiveName(TMethodDirective d) {
    return Pick(kMethodDirectiveNames, d);
}
std::string_view HintDirectiveName(THintDirective d) {
    return Pick(kHintNames, d);
}
std::string_view DefaultSpecifierName(TDefaultSpecifier d) {
    return Pick(kDefaultSpecNames, d);
}
std::string_view ClassKindName(TClassKind k) {
    return Pick(kClassKindNames, k);
}
std::string_view ClassDirectiveName(TClassDirective d) {
    return Pick(kClassDirectiveNames, d);
}
std::string_view ClassItemWarningName(TClassItemWarning w) {
    return Pick(kWarningNames, w);
}
std::string_view FieldKindName(TFieldKind k) {
    return Pick(kFieldKindNames, k);
}
std::string_view FieldDirectiveName(TFieldDirective d) {
    return Pick(kFieldDirectiveNames, d);
}
std::string_view PropertyDirectiveName(TPropertyDirective d) {
    return Pick(kPropertyDirectiveNames, d);
}
std::string_view DelegateDirectiveName(TDelegateDirective d) {
    return Pick(kDelegateDirectiveNames, d);
}
std::string_view EnumDirectiveName(TEnumDirective d) {
    return Pick(kEnumDirectiveNames, d);
}
std::string_view CodeSectionKindName(TCodeSectionKind k) {
    return Pick(kCodeSectionNames, k);
}
std::string_view ModuleSectionKindName(TModuleSectionKind k) {
    return Pick(kModuleSectionNames, k);
}
std::string_view ModuleTypeName(TModuleType t) {
    return Pick(kModuleTypeNames, t);
}

TCodeItemKind ItemKindOfClassKind(TClassKind k) {
    // The item kinds ckClass..ckRecordHelper (18..24) run in the same order as
    // clClass..clRecordHelper (1..7), so an offset maps them. For example, clRecord (3) gives 18 +
    // 2 = 20, ckRecord. clUndefined gives ckNone.
    if (k >= clClass && k <= clRecordHelper) return TCodeItemKind(ckClass + (k - clClass));
    return k == clModule ? ckModule : ckNone;
}

TClassKind ClassKindOfItemKind(TCodeItemKind k) {
    // The inverse offset map. For example, ckObject (21) gives 1 + 3 = 4, clObject. Any item kind
    // outside the type range other than ckModule gives clUndefined.
    if (k >= ckClass && k <= ckRecordHelper) return TClassKind(clClass + (k - ckClass));
    return k == ckModule ? clModule : clUndefined;
}

} // namespace wf
