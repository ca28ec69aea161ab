#pragma once
// Readers of dotted names, generic argument and parameter lists and bracketed text, on top of a
// tokenizer; all reading goes through an ITokenizerContext.
#include "engine/tokens/tokenizer_context.h"

#include <memory>
#include <string>
#include <vector>

namespace wf {

struct TGenericParam {
    std::string Attributes;  // each attribute as "[...]" followed by a blank
    std::string Constraints; // joined by ", "
    std::string Name;
};

class TGenericParamList {
public:
    int Count() const { return static_cast<int>(params_.size()); }
    const TGenericParam& Params(int i) const { return params_[static_cast<size_t>(i)]; }
    TGenericParam& Add(std::string name, std::string attributes, std::string constraints);
    void Clear() { params_.clear(); }
    // "<" groups ">", groups of equal constraints joined by "; "; empty list gives "".
    std::string Text() const;

private:
    std::vector<TGenericParam> params_;
};

struct TNamePart {
    std::string Name;
    std::string GenericText; // "<...>" as written, or empty
    int Arity = 0;           // number of generic parameters
};
using TNameParts = std::vector<TNamePart>;

class TPascalTokenizerHelper {
public:
    // A missing context is replaced by a TDefaultTokenizerContext over the tokenizer.
    TPascalTokenizerHelper(TVlmBaseTokenizer* tokenizer, ITokenizerContext* context);
    virtual ~TPascalTokenizerHelper();

    void Error(const std::string& msg) { context_->Error(msg); }
    void Warning(const std::string& msg) { context_->Warning(msg); }

    virtual void ReadTypeName(std::string& s);
    void ReadIdent(std::string& s);
    void ReadQualifiedName(std::string& s);
    void ReadBalanced(char open, char close, std::string& text, bool noMark, int& paramCount);
    void SkipBrackets(int depth);
    void ReadNameParts(TNameParts& parts, bool keepGenericText, bool first);
    // Names and generic texts joined with dots: A.B<T>.C.
    static void JoinNameParts(const TNameParts& parts, int count, std::string& s);
    // The arity form: a generic part as its name, "<", Arity - 1 commas and ">" (Name<,>).
    static void JoinNamePartsArity(const TNameParts& parts, int count, std::string& s);
    // The current token is "<"; returns the number of names read.
    int ParseGenericParams(TGenericParamList& list);
    virtual bool GenericsEnabled() const { return false; }
    // Set when the last generic parameter list was closed by ">=" (as in "TFoo<T>=class"), so
    // that the caller knows the "=" has been read with it.
    bool ClosedWithEquals = false;

    TVlmBaseTokenizer& Tokenizer() { return *tokenizer_; }
    ITokenizerContext& Context() { return *context_; }

protected:
    // Reads a type name whose first identifier is the current token.
    virtual void ContinueTypeName(std::string& s);

    TVlmBaseTokenizer* tokenizer_;
    ITokenizerContext* context_;
    std::unique_ptr<ITokenizerContext> ownedContext_;
};

class TPascalGenericsTokenizerHelper : public TPascalTokenizerHelper {
public:
    using TPascalTokenizerHelper::TPascalTokenizerHelper;
    bool GenericsEnabled() const override { return true; }

protected:
    void ContinueTypeName(std::string& s) override;
};

// The generics helper when generics are enabled (g_GenericsEnabled), else the base helper.
std::unique_ptr<TPascalTokenizerHelper> CreateTokenizerHelper(TVlmBaseTokenizer* tokenizer,
                                                              ITokenizerContext* context);

class TPascalGenericParamParser {
public:
    // Raises EGenericParamListError for text that is not a generic parameter list.
    static void Parse(std::string_view text, TGenericParamList& list);
};

} // namespace wf
