#pragma once
// Parameter lists of routines, procedural types and indexed properties. The code model keeps a
// parameter list as the text the parser captured; this is its parsed form, and the place where the
// list's other forms come from: the argument list of a call, the declaration, and the signature
// key by which implementations are linked to their declarations.
#include "engine/tokens/token_kinds.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

enum TParamKind : uint8_t {
    pkDefault = 0, // no keyword
    pkConst = 1,
    pkVar = 2,
    pkOut = 3,
    pkRef = 4,
    pkParams = 5,
    pkThis = 6,
};

// "const", "var", ...; empty for pkDefault.
std::string_view ParamKindKeyword(TParamKind kind);
// The kind of an exact (lower-case) keyword; pkDefault for anything else.
TParamKind ParamKindOf(std::string_view keyword);

class TParam {
public:
    TParam(TParamKind kind, std::string name, std::string dataType, std::string defaultValue);
    virtual ~TParam() = default;

    std::string Name;
    TParamKind Kind;
    std::string DataType; // as written, trimmed; empty when untyped

    // The text after "=", trimmed; empty when there is none.
    const std::string& DefaultValue() const { return defaultValue_; }
    bool HasDefault() const { return !defaultValue_.empty(); }

    // The parameter's part of a signature key.
    virtual std::string SignatureCode() const = 0;
    // Selects the comparison rules of SameCode.
    virtual bool IsPascal() const = 0;
    // Trims and checks the text; raises EParamListError when it is not a valid expression.
    virtual void SetDefaultValue(std::string_view text);
    virtual std::string GetNameText() const { return Name; }
    virtual bool HasName(std::string_view name) const;
    virtual bool CanHaveDefault() const { return true; }
    virtual std::string GetDeclaration() const = 0;

protected:
    std::string defaultValue_;
};

class TPascalParam : public TParam {
public:
    using TParam::TParam;
    // The code of the type ("&" when untyped); kind, name and default take no part.
    std::string SignatureCode() const override;
    bool IsPascal() const override { return true; }
    // "const S: string = 'x'"
    std::string GetDeclaration() const override;
};

class TCSharpParam : public TParam {
public:
    using TParam::TParam;
    // The code of the type, after "ref " or "out " for those kinds (they make overloads differ).
    std::string SignatureCode() const override;
    bool IsPascal() const override { return false; }
    // "ref int count = 0"
    std::string GetDeclaration() const override;
};

// The signature code of a parameter of a language, as TPascalParam and TCSharpParam give it;
// appended to `out`.
void AppendSignatureCode(std::string& out, TSourceLanguageKind language, TParamKind kind,
                         std::string_view dataType);

class TParamList {
public:
    explicit TParamList(TSourceLanguageKind language = lanPascal) : language_(language) {}

    // Fixed at creation: it decides the parameter class and the parser.
    TSourceLanguageKind Language() const { return language_; }
    // Set when an attribute [...] was met while parsing.
    bool HasAttributes() const { return hasAttributes_; }
    void SetHasAttributes(bool value) { hasAttributes_ = value; }

    int Count() const { return static_cast<int>(params_.size()); }
    TParam& Params(int i) const { return *params_[static_cast<size_t>(i)]; }
    // The first parameter, or nullptr for an empty list.
    TParam* First() const { return params_.empty() ? nullptr : params_.front().get(); }

    // Replaces the list with the parameters of a text; raises EParamListError for bad text.
    void Parse(std::string_view text);
    // Adds a parameter without checking the default value (it comes from source text).
    TParam& Add(TParamKind kind, std::string name, std::string dataType,
                std::string defaultValue = {});
    void AddFrom(const TParamList& other);
    void Clear();
    void Delete(int i);
    // Case-insensitive; the first match.
    bool IndexOfName(std::string_view name, int& index) const;
    // Index of the first parameter with a default value; Count() when none has one.
    int FirstWithDefault() const;
    // For operations that rewrite the list: attributes would be lost.
    void CheckNoAttributes() const;

    // Names of parameters from..to-1 joined by ", " (the argument list of a call).
    std::string NamesText(int from, int to) const;
    std::string NamesText() const { return NamesText(0, Count()); }
    // Types of parameters from..to-1 joined by ", ".
    std::string TypesText(int from, int to) const;
    std::string TypesText() const { return TypesText(0, Count()); }
    // The list as declared in the list's language (Pascal groups equal kinds and types).
    std::string DeclarationText() const;
    // Every parameter's signature code followed by "+"; "+" for an empty list.
    std::string SignatureKey() const { return Key(false); }
    // The same, with "=" and the default after the code of a parameter that has one.
    std::string SignatureKeyWithDefaults() const { return Key(true); }

private:
    std::string Key(bool withDefaults) const;
    std::string PascalDeclarationText() const;

    TSourceLanguageKind language_;
    bool hasAttributes_ = false;
    std::vector<std::unique_ptr<TParam>> params_;
};

std::unique_ptr<TParamList> CreateParamList(std::string_view text, TSourceLanguageKind language);

// Helpers over parameter texts; an empty or blank text is an empty list. Bad text raises
// EParamListError.
std::string ParamsCallText(std::string_view text, TSourceLanguageKind language);
std::string ParamsTypesText(std::string_view text, TSourceLanguageKind language);
// Built without creating parameter objects: the parser calls it for every routine.
std::string ParamsSignatureKey(std::string_view text, TSourceLanguageKind language);
std::string ParamsSignatureKeyWithDefaults(std::string_view text, TSourceLanguageKind language);
// True for equal trimmed texts; otherwise the declaration texts are compared without regard to
// case.
bool SameParams(std::string_view a, std::string_view b, TSourceLanguageKind language);

} // namespace wf
