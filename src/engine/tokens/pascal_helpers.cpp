/*
 * Reads Pascal names, type names and generic parameter lists from a token stream, and writes
 * generic lists back as text. TPascalTokenizerHelper moves through an ITokenizerContext, calling
 * its NextToken and hooks such as IdentRead, BalancedIdent and BracketIdent as tokens are met,
 * while it reads token text from the tokenizer itself. Most readers leave the first token after
 * what they read as the current one, so the caller goes on from there. The generics subclass reads
 * "<...>" arguments inside type names, CreateTokenizerHelper picks the class by g_GenericsEnabled,
 * and TPascalGenericParamParser parses a standalone "<...>" text into a TGenericParamList.
 */
#include "engine/tokens/pascal_helpers.h"

#include "common/exceptions.h"
#include "common/format.h"
#include "common/text.h"
#include "engine/tokens/code_compare.h"
#include "engine/tokens/pascal_tokenizer.h"

namespace wf {

TGenericParam& TGenericParamList::Add(std::string name, std::string attributes,
                                      std::string constraints) {
    params_.push_back({std::move(attributes), std::move(constraints), std::move(name)});
    return params_.back();
}

// Consecutive parameters without attributes whose constraints SameCode accepts share a group,
// while one with attributes stands alone. For T and U constrained by "class" and V with attribute
// "[A] ", the text is "<T, U: class; [A] V>".
std::string TGenericParamList::Text() const {
    if (params_.empty()) return {};
    std::string out = "<";
    size_t i = 0;
    bool firstGroup = true;
    while (i < params_.size()) {
        size_t j = i + 1;
        if (params_[i].Attributes.empty()) {
            while (j < params_.size() && params_[j].Attributes.empty() &&
                   SameCode(params_[j].Constraints, params_[i].Constraints, lanPascal))
                ++j;
        }
        if (!firstGroup) out += "; ";
        firstGroup = false;
        // The attribute text carries its own trailing blank, as ParseGenericParams builds it.
        out += params_[i].Attributes;
        for (size_t k = i; k < j; ++k) {
            if (k > i) out += ", ";
            out += params_[k].Name;
        }
        // The group is written with its first parameter's constraint text.
        if (!params_[i].Constraints.empty()) {
            out += ": ";
            out += params_[i].Constraints;
        }
        i = j;
    }
    out += '>';
    return out;
}

TPascalTokenizerHelper::TPascalTokenizerHelper(TVlmBaseTokenizer* tokenizer,
                                               ITokenizerContext* context)
    : tokenizer_(tokenizer), context_(context) {
    // Without a context, the helper makes a default one for the tokenizer and owns it, so context_
    // is set either way.
    if (!context_) {
        ownedContext_ = std::make_unique<TDefaultTokenizerContext>(tokenizer);
        context_ = ownedContext_.get();
    }
}

TPascalTokenizerHelper::~TPascalTokenizerHelper() = default;

void TPascalTokenizerHelper::ReadIdent(std::string& s) {
    // Anything but an identifier is an error, and IdentRead runs only after the text is copied.
    if (context_->NextToken() != ttIdent) Error("");
    s.assign(tokenizer_->Token());
    context_->IdentRead();
}

void TPascalTokenizerHelper::ReadQualifiedName(std::string& s) {
    // Starts from the current token and returns with the token after the name current, so "A.B.C;"
    // gives "A.B.C" with ";" current.
    s.assign(tokenizer_->Token());
    std::string part;
    while (context_->NextToken() == ttSymbol && tokenizer_->Token() == ".") {
        ReadIdent(part);
        s += '.';
        s += part;
    }
}

void TPascalTokenizerHelper::ReadTypeName(std::string& s) {
    if (context_->NextToken() != ttIdent) Error("");
    context_->IdentRead();
    ContinueTypeName(s);
}

void TPascalTokenizerHelper::ContinueTypeName(std::string& s) {
    ReadQualifiedName(s);
}

void TPascalGenericsTokenizerHelper::ContinueTypeName(std::string& s) {
    // For "TList<Integer>.TEnumerator", the arguments are read balanced and put back between "<"
    // and ">", then the next token shows whether a "." follows. The token after the name is
    // current on return.
    s.assign(tokenizer_->Token());
    for (;;) {
        context_->NextToken();
        if (tokenizer_->TokenIs("<")) {
            std::string text;
            int count = 0;
            ReadBalanced('<', '>', text, false, count);
            s += '<';
            s += text;
            s += '>';
            context_->NextToken();
        }
        if (!tokenizer_->TokenIs(".")) return;
        std::string part;
        ReadIdent(part);
        s += '.';
        s += part;
    }
}

void TPascalTokenizerHelper::ReadBalanced(char open, char close, std::string& text, bool noMark,
                                          int& paramCount) {
    // With noMark set, text is left untouched, for callers that only need paramCount or to get
    // past the brackets.
    if (!noMark) tokenizer_->Mark();
    int depth = 1;
    // paramCount is one plus the commas at the outer level, so "<A, B>" gives 2.
    paramCount = 1;
    // The ignore set is changed only for this read and restored on every exit, including an
    // exception.
    const TTokenKinds saved = context_->GetIgnoreSet();
    context_->SetIgnoreSet(saved & 0xFFF3);
    try {
        for (;;) {
            TTokenKind k = context_->NextToken();
            if (k == ttNone || k == ttInvalid) Error("");
            if (k == ttIdent) {
                context_->BalancedIdent(open);
            } else if (k == ttComment) {
                if (tokenizer_->Token().substr(0, 2) == "//")
                    Warning("// style comment in parameter list can cause import problems");
            } else if (k == ttDirective) {
                Warning("Directive in parameter list can cause import problems");
            } else if (k == ttSymbol) {
                std::string_view tok = tokenizer_->Token();
                if (tok[0] == open) {
                    ++depth;
                } else if (tok[0] == close) {
                    // ">=" begins with ">" but does not count as closing here.
                    if (!(close == '>' && tok == ">=")) --depth;
                    if (depth == 0) break;
                } else if (tok == "," && depth == 1) {
                    ++paramCount;
                } else if (tok == "[") {
                    // Square brackets inside are skipped as a unit, with BracketIdent called for
                    // their identifiers, so commas in them are not counted.
                    SkipBrackets(1);
                }
            }
        }
    } catch (...) {
        context_->SetIgnoreSet(saved);
        throw;
    }
    if (!noMark) {
        std::string raw;
        // The marked text passes through the context's TranslateText before it reaches the caller.
        tokenizer_->GetMarkedText(false, raw);
        context_->TranslateText(raw, text);
    }
    context_->SetIgnoreSet(saved);
}

void TPascalTokenizerHelper::SkipBrackets(int depth) {
    // Called after the opening "[" has been read. depth counts nesting, so "[a[1]]" ends at the
    // outer "]".
    while (depth > 0) {
        TTokenKind k = context_->NextToken();
        if (k == ttNone || k == ttInvalid) Error("");
        if (k == ttIdent)
            context_->BracketIdent();
        else if (k == ttSymbol) {
            if (tokenizer_->Token() == "[")
                ++depth;
            else if (tokenizer_->Token() == "]")
                --depth;
        }
    }
}

void TPascalTokenizerHelper::ReadNameParts(TNameParts& parts, bool keepGenericText, bool first) {
    parts.clear();
    // A missing first identifier is allowed only when first is set, and it leaves parts empty.
    if (context_->NextToken() != ttIdent) {
        if (first) return;
        Error("");
    }
    for (;;) {
        // Built in place: the caller may hand in the same vector for every name.
        TNamePart& part = parts.emplace_back();
        part.Name.assign(tokenizer_->Token());
        context_->IdentRead();
        // A one-part name that the context calls a stop is dropped, leaving parts empty.
        if (parts.size() == 1 && context_->IsNameStop()) {
            parts.clear();
            return;
        }
        context_->NextToken();
        if (GenericsEnabled()) {
            if (tokenizer_->TokenIs("<")) {
                // keepGenericText keeps the arguments as written and takes Arity from the comma
                // count. Otherwise they are parsed as parameters and rewritten by
                // TGenericParamList::Text, with Arity as their count.
                if (keepGenericText) {
                    std::string text;
                    ReadBalanced('<', '>', text, false, part.Arity);
                    part.GenericText = "<" + text + ">";
                } else {
                    TGenericParamList list;
                    part.Arity = ParseGenericParams(list);
                    part.GenericText = list.Text();
                }
                context_->NextToken();
            } else if (tokenizer_->TokenIs("<>")) {
                part.GenericText = "<>";
                context_->NextToken();
            }
        }
        // The token after the name is current on return.
        if (!tokenizer_->TokenIs(".")) return;
        if (context_->NextToken() != ttIdent) Error("");
    }
}

void TPascalTokenizerHelper::JoinNameParts(const TNameParts& parts, int count, std::string& s) {
    s.clear();
    // At most count parts are joined: parts TList with "<T>" and Create, with count 2, give
    // "TList<T>.Create".
    for (int i = 0; i < count && i < static_cast<int>(parts.size()); ++i) {
        if (i) s += '.';
        s += parts[static_cast<size_t>(i)].Name;
        s += parts[static_cast<size_t>(i)].GenericText;
    }
}

void TPascalTokenizerHelper::JoinNamePartsArity(const TNameParts& parts, int count,
                                                std::string& s) {
    s.clear();
    for (int i = 0; i < count && i < static_cast<int>(parts.size()); ++i) {
        const TNamePart& p = parts[static_cast<size_t>(i)];
        if (i) s += '.';
        s += p.Name;
        // Only the argument count is kept: Arity 2 gives "<,>", Arity 1 gives "<>" and Arity 0
        // nothing, so "TDictionary<K, V>" becomes "TDictionary<,>".
        if (p.Arity > 0) {
            s += '<';
            s.append(static_cast<size_t>(p.Arity - 1), ',');
            s += '>';
        }
    }
}

int TPascalTokenizerHelper::ParseGenericParams(TGenericParamList& list) {
    // Reading starts after the "<". Groups end at ";" and the list at ">" or ">=", and
    // ClosedWithEquals tells the caller the closing token was ">=".
    ClosedWithEquals = false;
    int count = 0;
    for (;;) {
        std::string attributes;
        TTokenKind k = context_->NextToken();
        // Each attribute is kept as "[text] ", and several are chained before the group's names.
        while (k == ttSymbol && tokenizer_->Token() == "[") {
            tokenizer_->Mark();
            SkipBrackets(1);
            std::string content = tokenizer_->GetMarkedText(false);
            attributes = Format("%s[%s] ", attributes, content);
            k = context_->NextToken();
        }
        // groupStart marks where this group's names begin, so its constraints go to those names
        // only.
        const int groupStart = list.Count();
        for (;;) {
            if (k != ttIdent) Error("");
            context_->IdentRead();
            // Written as arguments (IFoo<TArray<Integer>>.Bar), a name may itself be generic.
            std::string name;
            ContinueTypeName(name);
            list.Add(std::move(name), attributes, {});
            ++count;
            // ContinueTypeName left the next token current, so its kind is taken instead of
            // reading a new one.
            k = tokenizer_->TokenKind();
            if (!tokenizer_->TokenIs(",")) break;
            k = context_->NextToken();
        }
        if (tokenizer_->TokenIs(":")) {
            std::string constraints;
            for (;;) {
                k = context_->NextToken();
                if (k != ttIdent) Error("");
                std::string c;
                std::string_view word = tokenizer_->Token();
                // These three words are constraints in their own right. Any other constraint is
                // read as a type name, which may be generic.
                if (SameText(word, "class") || SameText(word, "record") ||
                    SameText(word, "constructor")) {
                    c.assign(word);
                    context_->NextToken();
                } else {
                    context_->IdentRead();
                    ContinueTypeName(c);
                }
                if (!constraints.empty()) constraints += ", ";
                constraints += c;
                if (!tokenizer_->TokenIs(",")) break;
            }
            // Every name of the group gets the same constraint text, joined by ", ".
            for (int i = groupStart; i < list.Count(); ++i)
                const_cast<TGenericParam&>(list.Params(i)).Constraints = constraints;
        }
        if (tokenizer_->TokenIs(";")) continue;
        if (tokenizer_->TokenIs(">")) return count;
        if (tokenizer_->TokenIs(">=")) {
            ClosedWithEquals = true;
            return count;
        }
        Error("");
    }
}

std::unique_ptr<TPascalTokenizerHelper> CreateTokenizerHelper(TVlmBaseTokenizer* tokenizer,
                                                              ITokenizerContext* context) {
    // The flag is read once, when the helper is created.
    if (g_GenericsEnabled.load(std::memory_order_relaxed))
        return std::make_unique<TPascalGenericsTokenizerHelper>(tokenizer, context);
    return std::make_unique<TPascalTokenizerHelper>(tokenizer, context);
}

void TPascalGenericParamParser::Parse(std::string_view text, TGenericParamList& list) {
    list.Clear();
    std::string_view trimmed = TrimView(text);
    // A blank text is an empty list, not an error.
    if (trimmed.empty()) return;
    auto fail = [&] {
        throw EGenericParamListError("Illegal generic parameter list:\r\n" + std::string(text));
    };
    if (trimmed.front() != '<') fail();
    auto tokenizer = TPascalTokenizer::CreateFromView(trimmed);
    tokenizer->SetIgnoreSet(KindSet({ttComment, ttDirective, ttString}));
    TPascalGenericsTokenizerHelper helper(tokenizer.get(), nullptr);
    try {
        // The first token read is the "<", so ParseGenericParams starts after it.
        tokenizer->NextToken();
        // Tokenizer errors and EAbort both become EGenericParamListError carrying the whole text.
        helper.ParseGenericParams(list);
    } catch (const ETokenError&) {
        fail();
    } catch (const EAbort&) {
        fail();
    }
}

} // namespace wf
