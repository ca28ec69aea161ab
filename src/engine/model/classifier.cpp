/*
 * Builds, for one language and class kind, the member kinds a container accepts, flags for the
 * parts of its type heading, and an eight-entry map from declared to stored visibility. The base
 * constructor starts the map as the identity. The Delphi constructor then varies the result by
 * language mode: it folds strict visibilities into plain ones under Delphi 7, sets every entry to
 * scDefault for interfaces, dispinterfaces and pre-Delphi-10 records, and adds the structural item
 * kinds to any kind that accepts members. The C# constructor sets members and flags per kind and
 * changes the map only for interfaces.
 */
#include "engine/model/classifier.h"

namespace wf {

namespace {

constexpr TCodeItemKinds kClassLikeKinds = kTypeKinds;
constexpr TCodeItemKinds kMemberKinds = Kinds(ckField, ckMethod, ckProperty, ckEvent, ckResClause);
// Kinds of types that may be declared inside a class body.
constexpr TCodeItemKinds kNestedTypeKinds =
    kDelegateKinds | Kinds(ckEnum, ckUnhandledType) | kClassLikeKinds;

// Structural items (visibility headings, sections, variant parts) may appear in any body that has
// members at all.
constexpr TCodeItemKinds kBodyStructure = Kinds(ckVisibility, ckCodeSection, ckVariantSection);

} // namespace

TClassifierKind::TClassifierKind(TClassKind kind) : classKind_(kind) {
    // Each visibility is stored as itself until a derived constructor remaps it.
    for (int i = 0; i < 8; ++i) visibilityMap_[i] = TVisibility(i);
}

TDelphiClassifierKind::TDelphiClassifierKind(TClassKind kind, TDelphiLanguageMode mode)
    : TClassifierKind(kind) {
    const bool delphi7 = mode == dlmDelphi7Win32;
    const bool dotNet = mode == dlmDelphiDotNet || mode == dlmDelphiDotNet2;
    // Relies on the order of the mode enumeration: every mode from dlmDelphi10Win32 upward gets
    // records with class-like members.
    const bool modernRecords = mode >= dlmDelphi10Win32;
    // Under Delphi 7 a class accepts members but no nested types.
    const TCodeItemKinds classMembers = delphi7 ? kMemberKinds : kMemberKinds | kNestedTypeKinds;
    auto map = [this](TVisibility from, TVisibility to) { visibilityMap_[from] = to; };

    if (delphi7) {
        map(scStrictPrivate, scPrivate);
        map(scStrictProtected, scProtected);
    }
    switch (kind) {
    case clClass:
        allowedMembers_ = classMembers;
        allowsPacked_ = true;
        allowsDirectives_ = !delphi7;
        takesFirstAncestor_ = true;
        implementsInterfaces_ = true;
        defaultAncestor_ = "TObject";
        break;
    case clInterface:
        allowedMembers_ = Kinds(ckMethod, ckProperty, ckEvent);
        takesFirstAncestor_ = true;
        multipleAncestors_ = dotNet;
        defaultAncestor_ = "IInterface";
        for (auto& v : visibilityMap_) v = scDefault;
        break;
    case clDispInterface:
        // A dispinterface accepts no kind at all, and so it also misses the structural kinds added
        // at the end.
        allowedMembers_ = 0;
        for (auto& v : visibilityMap_) v = scDefault;
        break;
    case clRecord:
        allowedMembers_ = modernRecords ? classMembers : Kinds(ckField);
        allowsPacked_ = true;
        implementsInterfaces_ = dotNet;
        if (!modernRecords) {
            for (auto& v : visibilityMap_) v = scDefault;
        } else {
            map(scProtected, scPrivate);
            map(scPublished, scPublic);
            map(scAutomated, scPublic);
        }
        break;
    case clObject:
        allowedMembers_ = Kinds(ckField, ckMethod);
        allowsPacked_ = true;
        takesFirstAncestor_ = true;
        // Relies on the order of the visibility enumeration: the values from scStrictPrivate to
        // scProtected become scPrivate, and all others become scDefault.
        for (int i = 0; i < 8; ++i) {
            bool hidden = i >= scStrictPrivate && i <= scProtected;
            visibilityMap_[i] = hidden ? scPrivate : scDefault;
        }
        break;
    case clHelper:
    case clRecordHelper:
        allowedMembers_ = Kinds(ckField, ckMethod, ckProperty);
        takesFirstAncestor_ = kind == clHelper;
        map(scStrictPrivate, scPrivate);
        map(scStrictProtected, scProtected);
        map(scPublished, scPublic);
        map(scAutomated, scPublic);
        break;
    case clModule:
        allowedMembers_ =
            Kinds(ckUses, ckProcedure, ckEnum, ckUnhandledType) | kDelegateKinds | kClassLikeKinds;
        for (int i = 0; i < 8; ++i) {
            bool hidden = i >= scStrictPrivate && i <= scProtected;
            visibilityMap_[i] = hidden ? scPrivate : scPublic;
        }
        break;
    case clUndefined: break;
    }
    // Any kind that accepts at least one member kind gains visibility headings, sections and
    // variant parts. For example, a pre-Delphi-10 record holds only fields, yet it still gets
    // these.
    if (allowedMembers_ & kMemberKinds) allowedMembers_ |= kBodyStructure;
}

TCSharpClassifierKind::TCSharpClassifierKind(TClassKind kind) : TClassifierKind(kind) {
    // Class and record kinds always include the structural kinds here, because there is no later
    // step as in the Delphi constructor. Kinds not listed in the switch accept nothing.
    const TCodeItemKinds members = kMemberKinds | kNestedTypeKinds | kBodyStructure;
    switch (kind) {
    case clClass:
        allowedMembers_ = members;
        allowsDirectives_ = true;
        takesFirstAncestor_ = true;
        implementsInterfaces_ = true;
        defaultAncestor_ = "object";
        break;
    case clInterface:
        allowedMembers_ = Kinds(ckMethod, ckProperty, ckEvent);
        takesFirstAncestor_ = true;
        multipleAncestors_ = true;
        for (auto& v : visibilityMap_) v = scDefault;
        break;
    case clRecord:
        allowedMembers_ = members;
        implementsInterfaces_ = true;
        break;
    case clModule:
        allowedMembers_ = Kinds(ckUses, ckNameSpace, ckEnum) | kDelegateKinds | kClassLikeKinds;
        break;
    default: break;
    }
}

} // namespace wf
