#pragma once
// Classifier kinds: for one class kind of a language, what a class-like container may hold, how
// the visibility of a member is stored, and which parts of a type heading exist.
#include "engine/model/model_types.h"

#include <string_view>

namespace wf {

class TClassifierKind {
public:
    TClassKind ClassKind() const { return classKind_; }
    TCodeItemKinds AllowedMembers() const { return allowedMembers_; }
    bool Allows(TCodeItemKind kind) const { return InKinds(allowedMembers_, kind); }
    // The visibility stored for a member declared with `v` in this container.
    TVisibility MapVisibility(TVisibility v) const { return visibilityMap_[v]; }

    bool AllowsPacked() const { return allowsPacked_; }
    // abstract / sealed in the heading
    bool AllowsDirectives() const { return allowsDirectives_; }
    bool TakesFirstAncestor() const { return takesFirstAncestor_; }
    bool MultipleAncestors() const { return multipleAncestors_; }
    bool ImplementsInterfaces() const { return implementsInterfaces_; }
    // Written in front of the interfaces when a type lists interfaces but no ancestor.
    std::string_view DefaultAncestor() const { return defaultAncestor_; }
    bool HasGuid() const { return classKind_ == clInterface || classKind_ == clDispInterface; }
    bool IsHelper() const { return classKind_ == clHelper || classKind_ == clRecordHelper; }

protected:
    explicit TClassifierKind(TClassKind kind);

    TClassKind classKind_;
    bool allowsPacked_ = false;
    bool allowsDirectives_ = false;
    bool takesFirstAncestor_ = false;
    bool multipleAncestors_ = false;
    bool implementsInterfaces_ = false;
    TCodeItemKinds allowedMembers_ = 0;
    std::string_view defaultAncestor_;
    TVisibility visibilityMap_[8];
};

class TDelphiClassifierKind : public TClassifierKind {
public:
    TDelphiClassifierKind(TClassKind kind, TDelphiLanguageMode mode);
};

class TCSharpClassifierKind : public TClassifierKind {
public:
    explicit TCSharpClassifierKind(TClassKind kind);
};

} // namespace wf
