#pragma once
// The code-model enumerations that option objects store (item kinds, visibilities, bindings,
// calling conventions, interface roots), with their identifiers for streaming.
#include "engine/model/model_types.h"
#include "settings/persistent.h"

namespace wf::mk {

// The option objects store code-model enumerations; these are the model's own types, named here
// so that option declarations read alike.
using wf::TBindingKind;
using wf::TCallConvention;
using wf::TCodeItemKind;
using wf::TInterfaceRoot;
using wf::TVisibility;
using enum wf::TBindingKind;
using enum wf::TCallConvention;
using enum wf::TCodeItemKind;
using enum wf::TInterfaceRoot;
using enum wf::TVisibility;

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
