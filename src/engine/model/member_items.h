/*
 * Declares the members of classes and records and the structural items of a body, all derived from
 * TCodeItem. TMemberItem adds the type name shared by fields, properties, events and resolution
 * clauses, and keeps the dispinterface ID in TCodeItem's rare texts rather than in a field. Texts
 * that most items set are TCompactText fields, which hold up to 15 bytes inline. Texts that few
 * properties use live in a TTexts block that is allocated only on first write. Each class
 * overrides GetDeclaration, CopyBasics and WriteProperties, and each override chains to its base.
 */
#pragma once
// Members of classes and records (fields, properties, events, resolution clauses) and the
// structural items of a body (visibility headings, sections, variant parts).
#include "engine/model/code_item.h"
#include "engine/model/compact_text.h"

namespace wf {

// The protected constructor means a member item is always created through a derived class, which
// supplies its kind.
class TMemberItem : public TCodeItem {
public:
    // The member's type (or result type). For C# an empty type reads "void".
    std::string_view DataName() const { return dataName_; }
    void SetDataName(std::string_view s) { dataName_ = s; }
    // Returns a copy rather than a view because it may produce the "void" text, which is not
    // stored.
    std::string DataNameText() const;
    // Dispinterface members only.
    std::string_view DispID() const { return RareText(rtDispID); }
    // Kept in the item's rare texts, so members without a DispID add no storage for it.
    void SetDispID(std::string_view s) { SetRareText(rtDispID, s); }

    // Overrides extend the TCodeItem copy and output with the type and DispID.
    void CopyBasics(const TCodeItem& source) override;
    void WriteProperties(TPropertyList& target) const override;

protected:
    explicit TMemberItem(TCodeItemKind kind) : TCodeItem(kind) {}

private:
    // A 16-byte text: up to 15 bytes inline, longer names in one heap block.
    TCompactText dataName_;
};

// A field, variable or constant. "A, B: Integer" is one item named "A, B".
class TFieldItem : public TMemberItem {
public:
    // Several names can share one item. Its Name() is the whole list, such as "A, B".
    TFieldItem() : TMemberItem(ckField) {}
    TFieldDirectives Directives() const { return directives_; }
    void SetDirectives(TFieldDirectives d) { directives_ = d; }
    TFieldKind FieldKind() const { return fieldKind_; }
    void SetFieldKind(TFieldKind k) { fieldKind_ = k; }
    std::string_view Initializer() const { return initializer_; }
    void SetInitializer(std::string_view s) { initializer_ = s; }

    std::string GetDeclaration() const override;
    uint32_t AttributeFlags() const override;
    void CopyBasics(const TCodeItem& source) override;
    void WriteProperties(TPropertyList& target) const override;

private:
    TCompactText initializer_;
    // A bit set of field directives; 0 means none.
    TFieldDirectives directives_ = 0;
    TFieldKind fieldKind_ = fkInstance;
};

class TPropertyItem : public TMemberItem {
public:
    TPropertyItem() : TMemberItem(ckProperty) {}

    std::string_view ReadSpec() const { return readSpec_; }
    void SetReadSpec(std::string_view s) { readSpec_ = s; }
    std::string_view WriteSpec() const { return writeSpec_; }
    void SetWriteSpec(std::string_view s) { writeSpec_ = s; }
    TPropertyDirectives Directives() const { return directives_; }
    void SetDirectives(TPropertyDirectives d) { directives_ = d; }
    // Tests one directive bit. Declarations use it to choose keywords such as array, index, stored
    // and readonly.
    bool HasDirective(TPropertyDirective d) const { return Has(directives_, d); }
    TDefaultSpecifier DefaultSpec() const { return defaultSpec_; }
    void SetDefaultSpec(TDefaultSpecifier d) { defaultSpec_ = d; }
    // A class property ("class property").
    bool IsClassProperty() const { return classProperty_; }
    void SetClassProperty(bool b) { classProperty_ = b; }
    // Declared with add/remove (an event of the .NET syntax).
    bool AddRemove() const { return addRemove_; }
    void SetAddRemove(bool b) { addRemove_ = b; }

    // The rarely used texts, kept apart.
    std::string_view ArrayStr() const { return texts_ ? std::string_view(texts_->Array) : ""; }
    void SetArrayStr(std::string s) { Texts().Array = std::move(s); }
    std::string_view DefaultStr() const { return texts_ ? std::string_view(texts_->Default) : ""; }
    void SetDefaultStr(std::string s) { Texts().Default = std::move(s); }
    std::string_view ImplementsStr() const {
        return texts_ ? std::string_view(texts_->Implements) : "";
    }
    void SetImplementsStr(std::string s) { Texts().Implements = std::move(s); }
    std::string_view IndexStr() const { return texts_ ? std::string_view(texts_->Index) : ""; }
    void SetIndexStr(std::string s) { Texts().Index = std::move(s); }
    std::string_view NotifyStr() const { return texts_ ? std::string_view(texts_->Notify) : ""; }
    void SetNotifyStr(std::string s) { Texts().Notify = std::move(s); }
    std::string_view StorageStr() const { return texts_ ? std::string_view(texts_->Storage) : ""; }
    void SetStorageStr(std::string s) { Texts().Storage = std::move(s); }

    // Makes `target` (an event, usually) a copy of this property with the same owner position.
    virtual void CopyPropertyTo(TPropertyItem& target) const;

    std::string GetDeclaration() const override;
    uint32_t AttributeFlags() const override;
    void CopyBasics(const TCodeItem& source) override;
    void WriteProperties(TPropertyList& target) const override;

protected:
    // Lets TEventItem create a property-shaped item with its own kind, ckEvent.
    explicit TPropertyItem(TCodeItemKind kind) : TMemberItem(kind) {}

private:
    struct TTexts {
        // Each entry is a full std::string, because the block exists only for the few properties
        // that need these texts.
        std::string Array, Default, Implements, Index, Notify, Storage;
    };
    TTexts& Texts();

    TCompactText readSpec_;
    TCompactText writeSpec_;
    // Null until one of the rare-text setters runs. CopyBasics copies it deeply.
    std::unique_ptr<TTexts> texts_;
    TPropertyDirectives directives_ = 0;
    // dsUnspecified produces neither "default" nor "nodefault" in the Pascal declaration.
    TDefaultSpecifier defaultSpec_ = dsUnspecified;
    bool classProperty_ = false;
    bool addRemove_ = false;
};

// An event is a property with an initializer of its own. It copies and writes that initializer on
// top of the property data.
class TEventItem : public TPropertyItem {
public:
    TEventItem() : TPropertyItem(ckEvent) {}
    std::string_view Initializer() const { return initializer_; }
    void SetInitializer(std::string_view s) { initializer_ = s; }
    void CopyBasics(const TCodeItem& source) override;
    void WriteProperties(TPropertyList& target) const override;

private:
    TCompactText initializer_;
};

// A method resolution clause: "procedure IFoo.Bar = DoBar;".
class TResClauseItem : public TMemberItem {
public:
    // The text reads "<kind> <name> = <impl>;", with the interface-qualified name in Name().
    TResClauseItem() : TMemberItem(ckResClause) {}
    std::string_view ImplMethod() const { return implMethod_; }
    void SetImplMethod(std::string_view s) { implMethod_ = s; }
    TMethodKind MethodKind() const { return methodKind_; }
    void SetMethodKind(TMethodKind k) { methodKind_ = k; }
    std::string GetDeclaration() const override;
    void CopyBasics(const TCodeItem& source) override;
    void WriteProperties(TPropertyList& target) const override;

private:
    TCompactText implMethod_;
    // With no kind set, the clause reads as a procedure.
    TMethodKind methodKind_ = mkProcedure;
};

// A visibility section heading ("private", "strict protected"...).
class TVisibilityItem : public TCodeItem {
public:
    // Has no state of its own. Its text comes from the inherited visibility, and the default
    // visibility gives an empty text.
    TVisibilityItem() : TCodeItem(ckVisibility) {}
    std::string GetDeclaration() const override;
};

class TCodeSectionItem : public TCodeItem {
public:
    TCodeSectionItem() : TCodeItem(ckCodeSection) {}
    TCodeSectionKind SectionKind() const { return sectionKind_; }
    void SetSectionKind(TCodeSectionKind k) { sectionKind_ = k; }
    std::string GetDeclaration() const override;
    void CopyBasics(const TCodeItem& source) override;
    void WriteProperties(TPropertyList& target) const override;

private:
    // A new section has the undefined kind until SetSectionKind runs.
    TCodeSectionKind sectionKind_ = cskUndefined;
};

// The "case" part of a record.
class TRecordVariantSection : public TCodeItem {
public:
    // Only marks the start of a variant part. Its kind is its only data.
    TRecordVariantSection() : TCodeItem(ckVariantSection) {}
};

} // namespace wf
