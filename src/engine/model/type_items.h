/*
 * Declares the type items of the code model: a base class that tracks which module's type list
 * holds the item, plus classes, procedural types, enumerations with their values, and declarations
 * the parser keeps only as text. The base registers and unregisters itself as its owner chain
 * changes, and TModuleItem reaches its list fields as a friend. Text fields are held as
 * TCompactText; getters return string views of them, and setters assign views to them. Declaration
 * texts come from the item's language, except for unhandled types, which return their stored text.
 */
#pragma once
// Type declarations. Every type item is listed in its module's Types() while it is attached to
// the module's tree.
#include "engine/model/classifier.h"
#include "engine/model/code_item.h"
#include "engine/model/compact_text.h"

namespace wf {

class TTypeItem : public TCodeItem {
public:
    // Unregisters from the module's list if the item is still registered.
    ~TTypeItem() override;
    // The module whose type list holds this item (null while detached).
    TModuleItem* TypeListModule() const { return typeListModule_; }

protected:
    explicit TTypeItem(TCodeItemKind kind) : TCodeItem(kind) {}
    void OwnerChanged() override;
    // Reports the module from the registration instead of walking the owners. It returns true even
    // while detached, leaving module null.
    bool KnownModule(TModuleItem*& module) const override {
        module = typeListModule_;
        return true;
    }

private:
    friend class TModuleItem;
    // Set only by OwnerChanged. Null means the item is in no module's list.
    TModuleItem* typeListModule_ = nullptr;
    size_t typeListIndex_ = 0; // in the module's list
};

class TClassItem : public TTypeItem {
public:
    TClassItem();

    std::string_view Ancestor() const { return ancestor_; }
    void SetAncestor(std::string_view s) { ancestor_ = s; }
    // The other ancestors (interfaces with several ancestors), joined by ", ".
    std::string_view AdditionalAncestors() const { return additionalAncestors_; }
    void SetAdditionalAncestors(std::string_view s) { additionalAncestors_ = s; }
    std::string_view Interfaces() const { return interfaces_; }
    void SetInterfaces(std::string_view s) { interfaces_ = s; }
    TClassKind ClassKind() const { return classKind_; }
    // Also sets Kind.
    void SetClassKind(TClassKind k);
    TClassDirectives Directives() const { return directives_; }
    void SetDirectives(TClassDirectives d) { directives_ = d; }
    bool HasDirective(TClassDirective d) const { return Has(directives_, d); }
    bool ForwardDecl() const { return forwardDecl_; }
    void SetForwardDecl(bool b) { forwardDecl_ = b; }
    // One text read as GUID (interfaces), HelperTarget (helpers) or IOMetaData.
    std::string_view GUID() const { return guid_; }
    void SetGUID(std::string_view s) { guid_ = s; }
    std::string_view HelperTarget() const { return guid_; }
    // Setting HelperTarget or IOMetaData overwrites GUID as well, because all three share guid_.
    void SetHelperTarget(std::string_view s) { guid_ = s; }
    std::string_view IOMetaData() const { return guid_; }
    void SetIOMetaData(std::string_view s) { guid_ = s; }
    bool Normalized() const { return normalized_; }
    void SetNormalized(bool b) { normalized_ = b; }
    // Created only to hold implementations whose class declaration was not found.
    bool Stub() const { return stub_; }
    void SetStub(bool b) { stub_ = b; }
    TClassItemWarnings Warnings() const { return warnings_; }
    void SetWarnings(TClassItemWarnings w) { warnings_ = w; }
    // Grows the warning set by one value; GetWarnings reports the same set through the base
    // interface.
    void AddWarning(TClassItemWarning w) { Include(warnings_, w); }
    TClassItemWarnings GetWarnings() const override { return warnings_; }

    TClassifierKind Classifier() const;
    std::string GetDeclaration() const override;
    uint32_t AttributeFlags() const override;
    void CopyBasics(const TCodeItem& source) override;
    void WriteProperties(TPropertyList& target) const override;

private:
    TCompactText ancestor_;
    TCompactText additionalAncestors_;
    TCompactText interfaces_;
    TCompactText guid_;
    // Bit sets over TClassDirective and TClassItemWarning, tested with Has and extended with
    // Include.
    TClassDirectives directives_ = 0;
    TClassKind classKind_ = clClass;
    TClassItemWarnings warnings_ = 0;
    bool forwardDecl_ = false;
    bool normalized_ = false;
    bool stub_ = false;
};

// A procedural type: ckDelegate (of object), ckFunctionPointer or ckMethodReference.
class TDelegateItem : public TTypeItem {
public:
    // The default gives a method-of-object type. Any kind outside the procedural kinds is replaced
    // by ckDelegate.
    explicit TDelegateItem(TCodeItemKind kind = ckDelegate);
    void SetDelegateKind(TCodeItemKind kind);
    TCallConvention CallConvention() const { return callConvention_; }
    void SetCallConvention(TCallConvention c) { callConvention_ = c; }
    // The result type.
    std::string_view DataName() const { return dataName_; }
    void SetDataName(std::string_view s) { dataName_ = s; }
    TDelegateDirectives Directives() const { return directives_; }
    void SetDirectives(TDelegateDirectives d) { directives_ = d; }
    TMethodKind MethodKind() const { return methodKind_; }
    void SetMethodKind(TMethodKind k) { methodKind_ = k; }
    std::string_view Parameters() const { return parameters_; }
    void SetParameters(std::string_view s) { parameters_ = s; }

    std::string GetDeclaration() const override;
    uint32_t AttributeFlags() const override;
    void CopyBasics(const TCodeItem& source) override;
    void WriteProperties(TPropertyList& target) const override;

private:
    TCompactText dataName_;
    TCompactText parameters_;
    TCallConvention callConvention_ = ccDefault;
    TDelegateDirectives directives_ = 0;
    // A new procedural type defaults to mkProcedure until SetMethodKind changes it.
    TMethodKind methodKind_ = mkProcedure;
};

class TEnumItem : public TTypeItem {
public:
    TEnumItem() : TTypeItem(ckEnum) {}
    std::string_view BaseType() const { return baseType_; }
    void SetBaseType(std::string_view s) { baseType_ = s; }
    TEnumDirectives Directives() const { return directives_; }
    void SetDirectives(TEnumDirectives d) { directives_ = d; }
    uint32_t AttributeFlags() const override;
    void CopyBasics(const TCodeItem& source) override;
    void WriteProperties(TPropertyList& target) const override;

private:
    TCompactText baseType_;
    TEnumDirectives directives_ = 0;
};

// Derives from TCodeItem rather than TTypeItem, so enumeration values never enter a module's type
// list.
class TEnumValueItem : public TCodeItem {
public:
    TEnumValueItem() : TCodeItem(ckEnumValue) {}
    // The "= value" text.
    std::string_view Initializer() const { return initializer_; }
    void SetInitializer(std::string_view s) { initializer_ = s; }
    void CopyBasics(const TCodeItem& source) override;
    void WriteProperties(TPropertyList& target) const override;

private:
    TCompactText initializer_;
};

// Any other type declaration; keeps the whole declaration text ("TFoo = (a, b);").
class TUnhandledTypeItem : public TTypeItem {
public:
    TUnhandledTypeItem() : TTypeItem(ckUnhandledType) {}
    std::string_view DeclarationText() const { return text_; }
    void SetDeclarationText(std::string_view s) { text_ = s; }
    // Falls back to the name when no declaration text was stored, for example when
    // SetDeclarationText was never called.
    std::string GetDeclaration() const override { return text_.empty() ? Name() : text_.Str(); }
    void CopyBasics(const TCodeItem& source) override;
    void WriteProperties(TPropertyList& target) const override;

private:
    TCompactText text_;
};

} // namespace wf
