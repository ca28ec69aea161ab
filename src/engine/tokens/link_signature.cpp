/*
 * Builds keys that match a Pascal routine's declaration and implementation headings by parameter
 * list. LinkSignatureKeys picks one or two readings of the list: the text itself, the text without
 * comments and directives, or two texts split at conditional directives. KeyOf parses each reading
 * with ParseParams into a TLinkKeySink, which appends one signature code per parameter name. The
 * type used for each code is first made canonical: dotted names are cut to their last part, type
 * parameters are renamed by a TTypeRenames list (filled from GenericParamNames through
 * AddPositionalRenames), and System aliases are replaced.
 */
#include "engine/tokens/link_signature.h"

#include "common/exceptions.h"
#include "common/text.h"
#include "common/utf8.h"
#include "engine/tokens/param_list.h"
#include "engine/tokens/param_parsers.h"

namespace wf {

namespace {

// '&' and every byte from 0x80 on count as name characters, so a name prefixed with '&' and UTF-8
// letters stay inside one name.
bool IsNameStart(char c) {
    return IsAsciiLetter(c) || c == '_' || c == '&' || static_cast<unsigned char>(c) >= 0x80;
}

bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9');
}

// System declares some types under two names; a heading may use either.
std::string_view UsualTypeName(std::string_view name) {
    // Each pair maps an alias to the usual name, compared by SameText, so "longint" gives
    // "Integer".
    static constexpr std::pair<std::string_view, std::string_view> kAliases[] = {
        {"IUnknown", "IInterface"},
        {"UnicodeString", "string"},
        {"LongInt", "Integer"},
        {"LongWord", "Cardinal"},
    };
    // Only a non-ASCII name can fold equal to an alias of another length.
    const bool ascii = utf8::IsAscii(name);
    // For ASCII text a length mismatch rules the alias out before SameText is called.
    for (const auto& [alias, usual] : kAliases)
        if ((name.size() == alias.size() || !ascii) && SameText(name, alias)) return usual;
    return name;
}

// All keeps every branch; First drops the text of every ELSE branch; Alternatives drops the text
// that comes before an ELSE.
enum class TBranches { All, First, Alternatives };

enum class TConditional { None, If, Else, End };

// Only the leading letters count, so "IFDEF DEBUG" gives If and "IFEND" gives End.
TConditional ConditionalOf(std::string_view directive) {
    // The text after "$".
    size_t n = 0;
    while (n < directive.size() && IsAsciiLetter(directive[n])) ++n;
    const std::string_view w = directive.substr(0, n);
    if (SameText(w, "IF") || SameText(w, "IFDEF") || SameText(w, "IFNDEF") || SameText(w, "IFOPT"))
        return TConditional::If;
    if (SameText(w, "ELSE") || SameText(w, "ELSEIF")) return TConditional::Else;
    if (SameText(w, "ENDIF") || SameText(w, "IFEND")) return TConditional::End;
    return TConditional::None;
}

// The text without comments and directives; under conditionals only the chosen branches.
std::string Reading(std::string_view text, TBranches branches) {
    std::string out;
    out.reserve(text.size());
    std::vector<bool> inElse; // one entry per open conditional
    // Nested conditionals are kept only when every open one is on the chosen side.
    auto keeping = [&] {
        for (bool e : inElse)
            if ((branches == TBranches::First && e) || (branches == TBranches::Alternatives && !e))
                return false;
        return true;
    };
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        size_t close = std::string_view::npos, bodyStart = 0, closeLen = 0;
        if (c == '{') {
            bodyStart = i + 1;
            close = text.find('}', bodyStart);
            closeLen = 1;
        } else if (c == '(' && i + 1 < text.size() && text[i + 1] == '*') {
            bodyStart = i + 2;
            close = text.find("*)", bodyStart);
            closeLen = 2;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            // The line break is left for the default path, so lines stay apart.
            const size_t eol = text.find_first_of("\r\n", i);
            i = eol == std::string_view::npos ? text.size() : eol;
            continue;
        } else if (c == '\'') {
            const size_t end = text.find('\'', i + 1);
            const size_t next = end == std::string_view::npos ? text.size() : end + 1;
            if (keeping()) out.append(text.substr(i, next - i));
            i = next;
            continue;
        } else {
            if (keeping()) out += c;
            ++i;
            continue;
        }
        const size_t bodyEnd = close == std::string_view::npos ? text.size() : close;
        const std::string_view body = text.substr(bodyStart, bodyEnd - bodyStart);
        if (!body.empty() && body.front() == '$') {
            switch (ConditionalOf(body.substr(1))) {
            case TConditional::If: inElse.push_back(false); break;
            case TConditional::Else:
                // An ELSE or ENDIF without an open IF is ignored.
                if (!inElse.empty()) inElse.back() = true;
                break;
            case TConditional::End:
                if (!inElse.empty()) inElse.pop_back();
                break;
            default: break;
            }
        }
        // Each comment becomes one blank, so "a{x}b" reads "a b" and its two names stay apart.
        if (keeping()) out += ' ';
        // An unclosed comment takes the rest of the text.
        i = close == std::string_view::npos ? text.size() : close + closeLen;
    }
    return out;
}

class TLinkKeySink : public TParamSink {
public:
    explicit TLinkKeySink(const TTypeRenames& renames) : renames_(renames) {}

    // A group such as "a, b: Integer" computes its code once and appends it once for each name, so
    // the key depends on the parameter count and types but not on the names.
    void Group(TParamKind kind, std::span<const std::string_view> names, std::string_view dataType,
               std::string_view) override {
        type_.clear();
        AppendCanonicalTypeText(type_, dataType, renames_);
        code_.clear();
        AppendSignatureCode(code_, lanPascal, kind, type_);
        code_ += '+';
        for (size_t i = 0; i < names.size(); ++i) key_ += code_;
    }

    // An empty list gives "+", distinct from the empty key of a list that failed to parse.
    std::string TakeKey() { return key_.empty() ? std::string("+") : std::move(key_); }

private:
    const TTypeRenames& renames_;
    std::string type_, code_; // reused from group to group
    std::string key_;
};

std::string KeyOf(std::string_view text, const TTypeRenames& renames) {
    TLinkKeySink sink(renames);
    try {
        if (!TrimView(text).empty()) ParseParams(text, lanPascal, sink);
    } catch (const EAbort&) {
        return {};
    }
    return sink.TakeKey();
}

} // namespace

std::vector<std::string> GenericParamNames(std::string_view text) {
    std::vector<std::string> names;
    int depth = 0;
    bool expectName = false;    // at the start of a parameter of the outermost list
    bool inConstraints = false; // after ":", where "," separates constraints up to ";"
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '<') {
            if (++depth == 1) {
                expectName = true;
                inConstraints = false;
            }
            ++i;
        } else if (c == '>') {
            --depth;
            ++i;
        } else if (depth == 1 && (c == ';' || (c == ',' && !inConstraints))) {
            expectName = true;
            inConstraints = false;
            ++i;
        } else if (depth == 1 && c == ':') {
            expectName = false;
            inConstraints = true;
            ++i;
        } else if (depth == 1 && c == '[') { // an attribute of the parameter
            const size_t end = text.find(']', i);
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (IsNameStart(c)) {
            size_t j = i;
            while (j < text.size() && IsNameChar(text[j])) ++j;
            // Only the first name of each parameter at depth 1 is kept; in "<T: TList<X>>" X is at
            // depth 2 and is left out.
            if (depth == 1 && expectName) names.emplace_back(text.substr(i, j - i));
            if (depth == 1) expectName = false;
            i = j;
        } else {
            ++i;
        }
    }
    return names;
}

void AddPositionalRenames(const std::vector<std::string>& names, std::string_view prefix,
                          TTypeRenames& renames) {
    // Names K and V with prefix "G" give K -> G0 and V -> G1, so TDict<K, V> and TDict<A, B> reach
    // the same text.
    for (size_t i = 0; i < names.size(); ++i)
        renames.emplace_back(names[i], std::string(prefix) + std::to_string(i));
}

std::string CanonicalTypeText(std::string_view type, const TTypeRenames& renames) {
    std::string out;
    AppendCanonicalTypeText(out, type, renames);
    return out;
}

void AppendCanonicalTypeText(std::string& out, std::string_view type, const TTypeRenames& renames) {
    out.reserve(out.size() + type.size());
    // "System.Generics.TList<T>" with T -> G0 gives "TList<G0>"; every other character is copied
    // unchanged.
    for (size_t i = 0; i < type.size();) {
        if (!IsNameStart(type[i])) {
            out += type[i++];
            continue;
        }
        // A dotted name keeps its last part: Unit.TFoo is TFoo.
        size_t last = i, j = i;
        for (;;) {
            while (j < type.size() && IsNameChar(type[j])) ++j;
            // A dot continues the name only before a name character, so the last part starts after
            // the final dot.
            if (j + 1 < type.size() && type[j] == '.' && IsNameStart(type[j + 1])) {
                last = ++j;
                continue;
            }
            break;
        }
        std::string_view name = type.substr(last, j - last);
        bool renamed = false;
        // The first matching rename wins, and a renamed name is not looked up among the System
        // aliases.
        for (const auto& [from, to] : renames)
            if (SameText(from, name)) {
                out += to;
                renamed = true;
                break;
            }
        if (!renamed) out += UsualTypeName(name);
        i = j;
    }
}

bool HasConditionalDirective(std::string_view text) {
    for (size_t i = text.find('$'); i != std::string_view::npos; i = text.find('$', i + 1)) {
        // The '$' counts only directly after '{' or "(*".
        const bool opened =
            (i >= 1 && text[i - 1] == '{') || (i >= 2 && text[i - 1] == '*' && text[i - 2] == '(');
        if (opened && ConditionalOf(text.substr(i + 1)) != TConditional::None) return true;
    }
    return false;
}

namespace {

// True when the text holds a comment or directive that a reading would have to take out.
bool HasCommentOrDirective(std::string_view text) {
    // A brace inside a quoted string also counts; Reading copies the string whole, so the key
    // comes out the same.
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{') return true;
        if ((c == '(' || c == '/') && i + 1 < text.size() && text[i + 1] == (c == '(' ? '*' : '/'))
            return true;
    }
    return false;
}

} // namespace

std::vector<std::string> LinkSignatureKeys(std::string_view params, const TTypeRenames& renames) {
    // Most lists hold no comments: their reading is the text itself.
    if (!HasCommentOrDirective(params)) return {KeyOf(params, renames)};
    // Without conditionals, all branches give a single reading.
    if (!HasConditionalDirective(params)) return {KeyOf(Reading(params, TBranches::All), renames)};
    std::vector<std::string> keys{KeyOf(Reading(params, TBranches::First), renames)};
    std::string other = KeyOf(Reading(params, TBranches::Alternatives), renames);
    // The second key is kept only when the alternative reading parses differently.
    if (other != keys.front()) keys.push_back(std::move(other));
    return keys;
}

} // namespace wf
