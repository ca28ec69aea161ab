#pragma once
// The code-model enumerations that option objects store (item kinds, visibilities, bindings,
// calling conventions, interface roots), with their identifiers for streaming. Same order and
// values as the code model's own; they live in their own namespace so that the settings layer
// does not depend on the model's headers.
#include "settings/persistent.h"

namespace wf::mk {

enum TCodeItemKind : uint8_t {
    ckNone,
    ckError,
    ckCustom,
    ckModule,
    ckModuleSection,
    ckUses,
    ckDelegate,
    ckFunctionPointer,
    ckMethodReference,
    ckVlmTag,
    ckVar,
    ckNameSpace,
    ckEnum,
    ckEnumValue,
    ckUnhandledType,
    ckCodeSection,
    ckVisibility,
    ckProcedure,
    ckClass,
    ckInterface,
    ckRecord,
    ckObject,
    ckDispInterface,
    ckHelper,
    ckRecordHelper,
    ckField,
    ckMethod,
    ckProperty,
    ckEvent,
    ckResClause,
    ckVariantSection,
    ckMethodImpl
};

enum TVisibility : uint8_t {
    scDefault,
    scStrictPrivate,
    scPrivate,
    scStrictProtected,
    scProtected,
    scPublic,
    scPublished,
    scAutomated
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
    ccFar
};

enum TInterfaceRoot : uint8_t { irIInterface, irIUnknown, irUnspecified };

} // namespace wf::mk

namespace wf {

WF_ENUM_NAMES(mk::TCodeItemKind, "ckNone", "ckError", "ckCustom", "ckModule", "ckModuleSection",
              "ckUses", "ckDelegate", "ckFunctionPointer", "ckMethodReference", "ckVlmTag", "ckVar",
              "ckNameSpace", "ckEnum", "ckEnumValue", "ckUnhandledType", "ckCodeSection",
              "ckVisibility", "ckProcedure", "ckClass", "ckInterface", "ckRecord", "ckObject",
              "ckDispInterface", "ckHelper", "ckRecordHelper", "ckField", "ckMethod", "ckProperty",
              "ckEvent", "ckResClause", "ckVariantSection", "ckMethodImpl");
WF_ENUM_NAMES(mk::TVisibility, "scDefault", "scStrictPrivate", "scPrivate", "scStrictProtected",
              "scProtected", "scPublic", "scPublished", "scAutomated");
WF_ENUM_NAMES(mk::TBindingKind, "bkStatic", "bkVirtual", "bkAbstract", "bkOverride", "bkDynamic",
              "bkMessage");
WF_ENUM_NAMES(mk::TCallConvention, "ccDefault", "ccRegister", "ccPascal", "ccCDecl", "ccStdCall",
              "ccExport", "ccSafeCall", "ccFar");
WF_ENUM_NAMES(mk::TInterfaceRoot, "irIInterface", "irIUnknown", "irUnspecified");

} // namespace wf
