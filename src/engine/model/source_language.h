#pragma once
// Language descriptors: what differs between Pascal and C# for the language-neutral code model
// (name comparison, visibilities, keyword spellings, declaration texts). One instance per language
// kind lives for the whole process; items hold plain pointers to them.
#include "engine/model/classifier.h"
#include "engine/model/model_types.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

class TCodeItem;
class TProcItem;
class TProcData;
class TMethodItem;
class TMethodImplItem;
class TPropertyItem;
class TFieldItem;
class TDelegateItem;
class TUsesClause;
class TClassItem;
class TEnumItem;
class TEnumValueItem;
class TSourceLanguage;

// Writes "()" for routines without parameters. Owned by the preferences; the default is off.
extern std::atomic<bool> g_EmptyParens;

class TIdentifierValidator {
public:
    virtual ~TIdentifierValidator() = default;
    virtual bool IsValidIdent(std::string_view name) const = 0;
};

// Letters, digits and "_", not starting with a digit, and not a reserved word.
class TPascalIdentValidator : public TIdentifierValidator {
public:
    bool IsValidIdent(std::string_view name) const override;
    static bool IsReservedWord(std::string_view word);

protected:
    static bool IsPlainIdent(std::string_view name);
};

// Also accepts generic parameters: "TList<T>", "TDict<K, V>".
class TPascalGenericsIdentValidator : public TPascalIdentValidator {
public:
    bool IsValidIdent(std::string_view name) const override;
};

// C# 1 identifiers: an optional "@" before a name that is then allowed to be a keyword.
class TCSharp1IdentValidator : public TIdentifierValidator {
public:
    bool IsValidIdent(std::string_view name) const override;
    static bool IsKeyword(std::string_view word);
};

// Told when a language's settings change.
class TLanguageObserver {
public:
    virtual ~TLanguageObserver() = default;
    virtual void LanguageChanged(TSourceLanguage& language) = 0;
};

class TSourceLanguage {
public:
    explicit TSourceLanguage(TSourceLanguageKind kind, bool caseSensitive)
        : kind_(kind), caseSensitive_(caseSensitive) {}
    virtual ~TSourceLanguage() = default;
    TSourceLanguage(const TSourceLanguage&) = delete;
    TSourceLanguage& operator=(const TSourceLanguage&) = delete;

    TSourceLanguageKind Kind() const { return kind_; }
    bool CaseSensitive() const { return caseSensitive_; }
    std::string_view KindText() const { return SourceLanguageKindText(kind_); }

    bool SameNames(std::string_view a, std::string_view b) const;
    int CompareNames(std::string_view a, std::string_view b) const;
    virtual const TIdentifierValidator& Validator() const;
    bool IsValidIdent(std::string_view name) const { return Validator().IsValidIdent(name); }

    virtual TVisibility DefaultPrivateVisibility() const { return scPrivate; }
    virtual TVisibilities AvailableVisibilities() const { return 0xFF; }
    virtual THintDirectives AvailableHintDirectives() const { return 0x0F; }
    virtual bool SupportsGenerics() const { return false; }
    virtual bool DotNetSyntax() const { return false; }
    // Whether nested scopes (types in types) exist; CollectItems descends into them then.
    virtual bool NestedScopes() const { return true; }
    virtual std::string_view VisibilityName(TVisibility v) const { return VisibilityText(v); }
    virtual std::string_view MethodKindName(TMethodKind k) const { return MethodKindText(k); }
    virtual std::string_view ClassKindName(TClassKind k) const { return ClassKindText(k); }
    virtual TClassifierKind Classifier(TClassKind kind) const;

    // --- Declaration texts; the base knows no syntax and gives the item's name.
    virtual std::string MethodDeclaration(const TProcItem& item) const;
    virtual std::string RoutineDeclaration(const TProcData& item) const;
    virtual std::string PropertyDeclaration(const TPropertyItem& item) const;
    virtual std::string FieldDeclaration(const TFieldItem& item) const;
    virtual std::string DelegateDeclaration(const TDelegateItem& item) const;
    virtual std::string UsesDeclaration(const TUsesClause& item) const;
    virtual std::string ClassDeclaration(const TClassItem& item) const;
    virtual std::string UsesClauseText(const std::vector<std::string>& units) const;

    // --- Observers (not owned)
    void AddObserver(TLanguageObserver* observer);
    void RemoveObserver(TLanguageObserver* observer);
    void NotifyObservers();

private:
    TSourceLanguageKind kind_;
    bool caseSensitive_;
    std::mutex observersLock_;
    std::vector<TLanguageObserver*> observers_;
};

class TPascalLanguage : public TSourceLanguage {
public:
    TPascalLanguage();

    // One global mode for all Pascal code; changed from the settings with an interlocked store.
    static TDelphiLanguageMode LanguageMode() { return mode_.load(std::memory_order_relaxed); }
    void SetLanguageMode(TDelphiLanguageMode mode);
    bool DotNetSyntax() const override;
    void SetDotNetSyntax(bool on);

    static bool IsDelphi7() { return LanguageMode() == dlmDelphi7Win32; }
    static bool IsDotNetMode() {
        auto m = LanguageMode();
        return m == dlmDelphiDotNet || m == dlmDelphiDotNet2;
    }
    static bool GenericsInMode(TDelphiLanguageMode m);
    static bool AmpersandInMode(TDelphiLanguageMode m) { return m >= dlmDelphi9Win32; }

    const TIdentifierValidator& Validator() const override;
    TVisibilities AvailableVisibilities() const override;
    THintDirectives AvailableHintDirectives() const override;
    bool SupportsGenerics() const override { return GenericsInMode(LanguageMode()); }
    bool NestedScopes() const override { return !IsDelphi7(); }
    TClassifierKind Classifier(TClassKind kind) const override;

    std::string MethodDeclaration(const TProcItem& item) const override;
    std::string RoutineDeclaration(const TProcData& item) const override;
    std::string PropertyDeclaration(const TPropertyItem& item) const override;
    std::string FieldDeclaration(const TFieldItem& item) const override;
    std::string DelegateDeclaration(const TDelegateItem& item) const override;
    std::string UsesDeclaration(const TUsesClause& item) const override;
    std::string ClassDeclaration(const TClassItem& item) const override;
    std::string UsesClauseText(const std::vector<std::string>& units) const override;

    // The hint directives of an item limited to the available set, each as its keyword
    // ("deprecated" with the item's message when it has one), in enumeration order.
    std::vector<std::string> HintDirectiveWords(const TCodeItem& item) const;

    // Writes the tokenizer globals that follow the mode.
    static void ApplyModeGlobals(TDelphiLanguageMode mode);

private:
    static std::atomic<TDelphiLanguageMode> mode_;
};

class TCSharpLanguage : public TSourceLanguage {
public:
    TCSharpLanguage() : TSourceLanguage(lanCSharp, true) {}
    TCSharpLanguageMode LanguageMode() const { return mode_.load(std::memory_order_relaxed); }
    void SetLanguageMode(TCSharpLanguageMode mode);
    std::string ModifiersOrder() const;
    void SetModifiersOrder(std::string order);

    const TIdentifierValidator& Validator() const override;
    TVisibilities AvailableVisibilities() const override { return 0x3F; }
    THintDirectives AvailableHintDirectives() const override { return 0; }
    std::string_view VisibilityName(TVisibility v) const override {
        return CSharpVisibilityText(v);
    }
    std::string_view MethodKindName(TMethodKind k) const override {
        return CSharpMethodKindText(k);
    }
    std::string_view ClassKindName(TClassKind k) const override { return CSharpClassKindText(k); }
    TClassifierKind Classifier(TClassKind kind) const override;

private:
    std::atomic<TCSharpLanguageMode> mode_{clmCSharp5};
    mutable std::mutex textLock_;
    std::string modifiersOrder_;
};

// The instance for a language kind; lanUndefined gives the default language that items without a
// language use.
TSourceLanguage& LanguageOf(TSourceLanguageKind kind);
TPascalLanguage& PascalLanguage();
TCSharpLanguage& CSharpLanguage();
TSourceLanguage& DefaultLanguage();

} // namespace wf
