#pragma once
// Members of classes and records (fields, properties, events, resolution clauses) and the
// structural items of a body (visibility headings, sections, variant parts).
#include "engine/model/code_item.h"

namespace wf {

class TMemberItem : public TCodeItem {
public:
    // The member's type (or result type). For C# an empty type reads "void".
    const std::string& DataName() const { return dataName_; }
    void SetDataName(std::string s) { dataName_ = std::move(s); }
    std::string DataNameText() const;
    std::string_view DispID() const { return dispID_ ? std::string_view(*dispID_) : ""; }
    void SetDispID(std::string s) {
        dispID_ = s.empty() ? nullptr : std::make_unique<std::string>(std::move(s));
    }

    void CopyBasics(const TCodeItem& source) override;
    void WriteProperties(TPropertyList& target) const override;

protected:
    explicit TMemberItem(TCodeItemKind kind) : TCodeItem(kind) {}

private:
    std::string dataName_;
    std::unique_ptr<std::string> dispID_; // rare: dispinterface members
};

// A field, variable or constant. "A, B: Integer" is one item named "A, B".
class TFieldItem : public TMemberItem {
public:
    TFieldItem() : TMemberItem(ckField) {}
    TFieldDirectives Directives() const { return directives_; }
    void SetDirectives(TFieldDirectives d) { directives_ = d; }
    TFieldKind FieldKind() const { return fieldKind_; }
    void SetFieldKind(TFieldKind k) { fieldKind_ = k; }
    const std::string& Initializer() const { return initializer_; }
    void SetInitializer(std::string s) { initializer_ = std::move(s); }

    std::string GetDeclaration() const override;
    uint32_t AttributeFlags() const override;
    void CopyBasics(const TCodeItem& source) override;
    void WriteProperties(TPropertyList& target) const override;

private:
    std::string initializer_;
    TFieldDirectives directives_ = 0;
    TFieldKind fieldKind_ = fkInstance;
};

class TPropertyItem : public TMemberItem {
public:
    TPropertyItem() : TMemberItem(ckProperty) {}

    const std::string& ReadSpec() const { return readSpec_; }
    void SetReadSpec(std::string s) { readSpec_ = std::move(s); }
    const std::string& WriteSpec() const { return writeSpec_; }
    void SetWriteSpec(std::string s) { writeSpec_ = std::move(s); }
    TPropertyDirectives Directives() const { return directives_; }
    void SetDirectives(TPropertyDirectives d) { directives_ = d; }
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
    explicit TPropertyItem(TCodeItemKind kind) : TMemberItem(kind) {}

private:
    struct TTexts {
        std::string Array, Default, Implements, Index, Notify, Storage;
    };
    TTexts& Texts();

    std::string readSpec_;
    std::string writeSpec_;
    std::unique_ptr<TTexts> texts_;
    TPropertyDirectives directives_ = 0;
    TDefaultSpecifier defaultSpec_ = dsUnspecified;
    bool classProperty_ = false;
    bool addRemove_ = false;
};

class TEventItem : public TPropertyItem {
public:
    TEventItem() : TPropertyItem(ckEvent) {}
    const std::string& Initializer() const { return initializer_; }
    void SetInitializer(std::string s) { initializer_ = std::move(s); }
    void CopyBasics(const TCodeItem& source) override;
    void WriteProperties(TPropertyList& target) const override;

private:
    std::string initializer_;
};

// A method resolution clause: "procedure IFoo.Bar = DoBar;".
class TResClauseItem : public TMemberItem {
public:
    TResClauseItem() : TMemberItem(ckResClause) {}
    const std::string& ImplMethod() const { return implMethod_; }
    void SetImplMethod(std::string s) { implMethod_ = std::move(s); }
    TMethodKind MethodKind() const { return methodKind_; }
    void SetMethodKind(TMethodKind k) { methodKind_ = k; }
    std::string GetDeclaration() const override;
    void CopyBasics(const TCodeItem& source) override;
    void WriteProperties(TPropertyList& target) const override;

private:
    std::string implMethod_;
    TMethodKind methodKind_ = mkProcedure;
};

// A visibility section heading ("private", "strict protected"...).
class TVisibilityItem : public TCodeItem {
public:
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
    TCodeSectionKind sectionKind_ = cskUndefined;
};

// The "case" part of a record.
class TRecordVariantSection : public TCodeItem {
public:
    TRecordVariantSection() : TCodeItem(ckVariantSection) {}
};

} // namespace wf
