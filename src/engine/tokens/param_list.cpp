/*
 * Parses parameter-list text into TPascalParam or TCSharpParam objects held by TParamList, and
 * derives from them the argument list of a call, the type list, the declaration text and the
 * signature key. TParamList::Parse hands the text to its language's parser, which fills the list
 * through TParamListSink and Add. The Params* helpers parse a throwaway list on each call. The
 * signature-key helpers skip the objects: TSignatureKeySink writes each parameter's code straight
 * from the parser's groups, giving the same key as TParamList::Key for the list parsed from that
 * text.
 */
#include "engine/tokens/param_list.h"

#include "common/exceptions.h"
#include "common/format.h"
#include "common/text.h"
#include "engine/tokens/code_compare.h"
#include "engine/tokens/data_types.h"
#include "engine/tokens/param_parsers.h"

#include <algorithm>
#include <array>

namespace wf {

namespace {

// Indexed by TParamKind, so the order must match the enum. The empty entry of pkDefault is never
// matched by ParamKindOf, whose search starts at 1.
constexpr std::array<std::string_view, 7> kKindKeywords{"",    "const",  "var", "out",
                                                        "ref", "params", "this"};

// A default value must at least read as one expression: whole tokens, balanced brackets and no
// statement punctuation.
bool IsExpression(std::string_view text, TSourceLanguageKind language) {
    auto tokenizer = CreateCodeTokenizer(nullptr, std::string(text), language);
    std::string closers;
    bool any = false;
    for (TTokenKind kind; (kind = tokenizer->NextToken()) != ttNone;) {
        // An unreadable token rejects the text. Comments and directives neither count as content
        // nor affect nesting.
        if (kind == ttInvalid) return false;
        if (kind == ttComment || kind == ttDirective) continue;
        any = true;
        if (kind != ttSymbol) continue;
        std::string_view token = tokenizer->Token();
        // closers is a stack of expected closing characters. For "f(a[1])" it grows to ")]", then
        // the "]" pops one and the ")" the other, leaving it empty. Braces are not tracked.
        if (token == "(")
            closers += ')';
        else if (token == "[")
            closers += ']';
        else if (token == ")" || token == "]") {
            if (closers.empty() || closers.back() != token[0]) return false;
            closers.pop_back();
        } else if (token == ";" || token == ":=") {
            // A statement separator or an assignment means the text holds more than one
            // expression.
            return false;
        }
    }
    // Text holding only comments has no content, and an unclosed bracket leaves closers non-empty;
    // both fail.
    return any && closers.empty();
}

// Every language other than C# gets a Pascal parameter.
std::unique_ptr<TParam> NewParam(TSourceLanguageKind language, TParamKind kind, std::string name,
                                 std::string dataType, std::string defaultValue) {
    if (language == lanCSharp)
        return std::make_unique<TCSharpParam>(kind, std::move(name), std::move(dataType),
                                              std::move(defaultValue));
    return std::make_unique<TPascalParam>(kind, std::move(name), std::move(dataType),
                                          std::move(defaultValue));
}

bool SameType(const TParam& a, const TParam& b) {
    // Identical text matches without tokenizing. Otherwise SameCode decides under the rules of a's
    // language, so for a mixed pair a sets them.
    if (a.DataType == b.DataType) return true;
    return SameCode(a.DataType, b.DataType, a.IsPascal() ? lanPascal : lanCSharp);
}

// Builds a signature key straight from the parser's groups: no parameter objects, and a group's
// type is coded once for all its names.
class TSignatureKeySink : public TParamSink {
public:
    TSignatureKeySink(TSourceLanguageKind language, bool withDefaults)
        : language_(language), withDefaults_(withDefaults) {}

    void Group(TParamKind kind, std::span<const std::string_view> names, std::string_view dataType,
               std::string_view defaultValue) override {
        // code_ is one reused buffer. A group's code is built once and appended once per name, so
        // for "A, B: Integer" the key gets the Integer code and "+" twice, just as two separate
        // parameters would give.
        code_.clear();
        AppendSignatureCode(code_, language_, kind, dataType);
        if (withDefaults_ && !defaultValue.empty()) {
            code_ += '=';
            code_ += defaultValue;
        }
        code_ += '+';
        for (size_t i = 0; i < names.size(); ++i) key_ += code_;
    }

    // An empty list gives "+", as TParamList::Key does. The key is moved out, so the sink yields
    // it only once.
    std::string TakeKey() { return key_.empty() ? std::string("+") : std::move(key_); }

private:
    TSourceLanguageKind language_;
    bool withDefaults_;
    std::string code_;
    std::string key_;
};

std::string ParamsKey(std::string_view text, TSourceLanguageKind language, bool withDefaults) {
    TSignatureKeySink sink(language, withDefaults);
    // Blank text is not parsed, so it gives "+" like an empty list. Malformed text lets the
    // parser's EParamListError through.
    if (!TrimView(text).empty()) ParseParams(text, language, sink);
    return sink.TakeKey();
}

} // namespace

std::string_view ParamKindKeyword(TParamKind kind) {
    // Values past the table give an empty view instead of reading out of range.
    return kind < kKindKeywords.size() ? kKindKeywords[kind] : std::string_view();
}

TParamKind ParamKindOf(std::string_view keyword) {
    for (size_t i = 1; i < kKindKeywords.size(); ++i)
        if (kKindKeywords[i] == keyword) return static_cast<TParamKind>(i);
    return pkDefault;
}

void AppendSignatureCode(std::string& out, TSourceLanguageKind language, TParamKind kind,
                         std::string_view dataType) {
    // An untyped parameter gets the placeholder "&", so it still adds a code to the key.
    if (dataType.empty()) dataType = "&";
    // Only C# ref and out put the kind before the type code. Pascal const, var and out, and C#
    // params and this, leave the bare type code, so "ref int" and "int" differ while "var I:
    // Integer" and "I: Integer" do not.
    if (language == lanCSharp && (kind == pkRef || kind == pkOut)) {
        out += ParamKindKeyword(kind);
        out += ' ';
    }
    // Any language other than C# is coded by Pascal rules.
    AppendTypeCode(out, language == lanCSharp ? lanCSharp : lanPascal, dataType);
}

// ---- TParam

TParam::TParam(TParamKind kind, std::string name, std::string dataType, std::string defaultValue)
    : Name(std::move(name)), Kind(kind), DataType(std::move(dataType)),
      defaultValue_(std::move(defaultValue)) {}

void TParam::SetDefaultValue(std::string_view text) {
    std::string_view trimmed = TrimView(text);
    // Blank text clears the default. The check comes before the assignment, so a rejected text
    // leaves the old default in place.
    if (!trimmed.empty() && !IsExpression(trimmed, IsPascal() ? lanPascal : lanCSharp))
        throw EParamListError(Format("Illegal default value: %s", std::string(trimmed)));
    defaultValue_ = trimmed;
}

bool TParam::HasName(std::string_view name) const {
    return SameText(Name, name);
}

std::string TPascalParam::SignatureCode() const {
    std::string code;
    AppendSignatureCode(code, lanPascal, Kind, DataType);
    return code;
}

std::string TPascalParam::GetDeclaration() const {
    std::string s;
    if (Kind != pkDefault) (s += ParamKindKeyword(Kind)) += ' ';
    s += Name;
    // An untyped parameter such as "var C" gets no colon.
    if (!DataType.empty()) (s += ": ") += DataType;
    if (HasDefault()) (s += " = ") += defaultValue_;
    return s;
}

std::string TCSharpParam::SignatureCode() const {
    std::string code;
    AppendSignatureCode(code, lanCSharp, Kind, DataType);
    return code;
}

std::string TCSharpParam::GetDeclaration() const {
    std::string s;
    if (Kind != pkDefault) (s += ParamKindKeyword(Kind)) += ' ';
    if (!DataType.empty()) (s += DataType) += ' ';
    s += Name;
    if (HasDefault()) (s += " = ") += defaultValue_;
    return s;
}

// ---- TParamList

void TParamList::Parse(std::string_view text) {
    if (language_ == lanCSharp)
        TCSharpParamParser::Parse(text, *this);
    else
        TPascalParamParser::Parse(text, *this);
}

TParam& TParamList::Add(TParamKind kind, std::string name, std::string dataType,
                        std::string defaultValue) {
    // Each parameter lives on the heap, so the returned reference stays valid when later additions
    // grow the vector.
    params_.push_back(
        NewParam(language_, kind, std::move(name), std::move(dataType), std::move(defaultValue)));
    return *params_.back();
}

void TParamList::AddFrom(const TParamList& other) {
    // Copies field by field, so that a list of one language can take the parameters of another.
    for (const auto& p : other.params_) Add(p->Kind, p->Name, p->DataType, p->DefaultValue());
}

void TParamList::Clear() {
    params_.clear();
    // Attributes belong to the parsed text, so clearing forgets them too.
    hasAttributes_ = false;
}

void TParamList::Delete(int i) {
    // i must lie in 0..Count()-1.
    params_.erase(params_.begin() + i);
}

bool TParamList::IndexOfName(std::string_view name, int& index) const {
    for (int i = 0; i < Count(); ++i) {
        if (Params(i).HasName(name)) {
            // index is written only on a match; on a miss it keeps the caller's value.
            index = i;
            return true;
        }
    }
    return false;
}

int TParamList::FirstWithDefault() const {
    for (int i = 0; i < Count(); ++i)
        if (Params(i).HasDefault()) return i;
    return Count();
}

void TParamList::CheckNoAttributes() const {
    if (hasAttributes_)
        throw EParamListError("Cannot reformat parameter list containing Attributes");
}

std::string TParamList::NamesText(int from, int to) const {
    std::string s;
    // from and to are clamped to 0..Count(), so an out-of-range or reversed range gives an empty
    // text.
    for (int i = std::max(from, 0); i < std::min(to, Count()); ++i) {
        if (!s.empty()) s += ", ";
        s += Params(i).GetNameText();
    }
    return s;
}

std::string TParamList::TypesText(int from, int to) const {
    std::string s;
    from = std::max(from, 0);
    for (int i = from; i < std::min(to, Count()); ++i) {
        // The separator depends on position, not content, so an untyped parameter leaves an empty
        // entry: types "Integer" and "" give "Integer, ".
        if (i > from) s += ", ";
        s += Params(i).DataType;
    }
    return s;
}

std::string TParamList::DeclarationText() const {
    // Pascal groups parameters; C# writes each declaration in turn, separated by commas.
    if (language_ != lanCSharp) return PascalDeclarationText();
    std::string s;
    for (int i = 0; i < Count(); ++i) {
        if (i > 0) s += ", ";
        s += Params(i).GetDeclaration();
    }
    return s;
}

// Consecutive parameters of equal kind and type share one group ("A, B: Integer"); a parameter
// with a default value stands alone.
std::string TParamList::PascalDeclarationText() const {
    std::string s;
    for (int first = 0; first < Count();) {
        const TParam& lead = Params(first);
        int last = first + 1;
        // A run ends at the first parameter with a default, a different kind or a type SameType
        // rejects. A lead with a default never extends, so "A, B: Integer; C: string = 'x'" comes
        // out as two groups, with A and B sharing "Integer".
        while (!lead.HasDefault() && last < Count() && !Params(last).HasDefault() &&
               Params(last).Kind == lead.Kind && SameType(lead, Params(last)))
            ++last;
        if (!s.empty()) s += "; ";
        if (lead.Kind != pkDefault) (s += ParamKindKeyword(lead.Kind)) += ' ';
        s += NamesText(first, last);
        // The group is written with the lead's type text, even when SameType accepted a type
        // written differently.
        if (!lead.DataType.empty()) (s += ": ") += lead.DataType;
        if (lead.HasDefault()) (s += " = ") += lead.DefaultValue();
        first = last;
    }
    return s;
}

std::string TParamList::Key(bool withDefaults) const {
    std::string key;
    for (const auto& p : params_) {
        key += p->SignatureCode();
        // Kind, name and default take no part unless defaults are asked for: "I: Integer = 0" then
        // gives the Integer code, "=0" and "+".
        if (withDefaults && p->HasDefault()) (key += '=') += p->DefaultValue();
        key += '+';
    }
    return key.empty() ? std::string("+") : key;
}

// ---- Helpers over texts

std::unique_ptr<TParamList> CreateParamList(std::string_view text, TSourceLanguageKind language) {
    auto list = std::make_unique<TParamList>(language);
    // Parse raises on malformed text, so a list is returned only when the whole text parsed.
    list->Parse(text);
    return list;
}

std::string ParamsCallText(std::string_view text, TSourceLanguageKind language) {
    // Blank text gives an empty result without creating a list.
    if (TrimView(text).empty()) return {};
    return CreateParamList(text, language)->NamesText();
}

std::string ParamsTypesText(std::string_view text, TSourceLanguageKind language) {
    if (TrimView(text).empty()) return {};
    return CreateParamList(text, language)->TypesText();
}

std::string ParamsSignatureKey(std::string_view text, TSourceLanguageKind language) {
    return ParamsKey(text, language, false);
}

std::string ParamsSignatureKeyWithDefaults(std::string_view text, TSourceLanguageKind language) {
    return ParamsKey(text, language, true);
}

bool SameParams(std::string_view a, std::string_view b, TSourceLanguageKind language) {
    a = TrimView(a);
    b = TrimView(b);
    // Equal trimmed texts match without parsing, and a blank text matches only another blank one.
    if (a == b) return true;
    if (a.empty() || b.empty()) return false;
    // Declaration texts normalise spacing and Pascal grouping, so "A,B:Integer" and "a: integer;
    // b: integer" both come out as "a, b: integer" apart from case, and they match.
    return SameText(CreateParamList(a, language)->DeclarationText(),
                    CreateParamList(b, language)->DeclarationText());
}

} // namespace wf
