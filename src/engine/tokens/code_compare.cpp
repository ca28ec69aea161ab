/*
 * Builds code tokenizers and uses them to compact code text and to compare two code texts token by
 * token. Both factories switch number reporting on, accept invalid tokens and keep whole comments,
 * so comments are tokens like any other here. CreateCodeTokenizer reads from given lines or from
 * owned text, while the local helper wraps a string view through TTextString::Borrow.
 */
#include "engine/tokens/code_compare.h"

#include "common/text.h"
#include "engine/tokens/csharp_tokenizer.h"
#include "engine/tokens/pascal_tokenizer.h"

namespace wf {

std::unique_ptr<TVlmBaseTokenizer> CreateCodeTokenizer(const std::vector<std::string>* lines,
                                                       std::string text,
                                                       TSourceLanguageKind language) {
    std::unique_ptr<TTextStream> stream;
    if (lines)
        stream = std::make_unique<TStringsText>(lines);
    else
        stream = std::make_unique<TTextString>(std::move(text));
    std::unique_ptr<TVlmBaseTokenizer> t;
    // Any language other than C# gets the Pascal tokenizer.
    if (language == lanCSharp)
        t = std::make_unique<TCSharpTokenizer>(std::move(stream));
    else
        t = std::make_unique<TPascalTokenizer>(std::move(stream));
    t->ReportNumbers = true;
    t->AcceptInvalid = true;
    t->CommentTextMode = ctmWhole;
    return t;
}

namespace {

std::unique_ptr<TVlmBaseTokenizer> ViewTokenizer(std::string_view s, TSourceLanguageKind language) {
    std::unique_ptr<TVlmBaseTokenizer> t;
    if (language == lanCSharp)
        t = std::make_unique<TCSharpTokenizer>(TTextString::Borrow(s));
    else
        t = std::make_unique<TPascalTokenizer>(TTextString::Borrow(s));
    t->ReportNumbers = true;
    t->AcceptInvalid = true;
    t->CommentTextMode = ctmWhole;
    return t;
}

bool IsWordKind(TTokenKind k) {
    return k == ttIdent || k == ttNumber;
}

} // namespace

// A text without any byte at or below 32 has no blanks to drop and is returned without tokenizing.
// Otherwise tokens are joined with a blank only where two words or two strings would merge, e.g.
// "f ( a , b )" gives "f(a,b)". An invalid token ends the output there.
std::string CompressCode(std::string_view s, TSourceLanguageKind language) {
    bool hasBlank = false;
    for (unsigned char c : s)
        if (c <= 32) {
            hasBlank = true;
            break;
        }
    if (!hasBlank) return std::string(s);
    auto t = ViewTokenizer(s, language);
    std::string out;
    out.reserve(s.size());
    TTokenKind prev = ttNone;
    for (;;) {
        TTokenKind k = t->NextToken();
        if (k == ttNone || k == ttInvalid) break;
        if ((IsWordKind(prev) && IsWordKind(k)) || (prev == ttString && k == ttString)) out += ' ';
        out.append(t->Token());
        prev = k;
    }
    return out;
}

// Both token streams are walked in step; differing kinds, including one text ending first, give
// false. Layout never matters, while comment tokens are compared like any other, exactly for C#
// and ignoring case otherwise.
bool SameCode(std::string_view a, std::string_view b, TSourceLanguageKind language) {
    auto ta = ViewTokenizer(a, language);
    auto tb = ViewTokenizer(b, language);
    for (;;) {
        TTokenKind ka = ta->NextToken();
        TTokenKind kb = tb->NextToken();
        if (ka != kb) return false;
        if (ka == ttNone) return true;
        if (language == lanCSharp ? ta->Token() != tb->Token()
                                  : !SameText(ta->Token(), tb->Token()))
            return false;
    }
}

} // namespace wf
