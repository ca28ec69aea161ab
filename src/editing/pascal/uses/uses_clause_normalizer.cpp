/*
 * Checks dotted unit names and reads a uses clause back from its source lines with the Pascal
 * tokenizer. It collects each entry's name and written-back text, and the positions of the "uses"
 * keyword and the closing semicolon. Only a copy of the clause's own lines is tokenized, so token
 * lines count from the clause's first line and are shifted back by LineNr. Tokens that don't fit
 * the clause either throw or are passed over, as `strict` decides.
 */
#include "editing/pascal/uses/uses_clause_normalizer.h"

#include "common/exceptions.h"
#include "common/format.h"
#include "common/text.h"
#include "editing/framework/string_list.h"
#include "editing/pascal/generation/source_generation_messages.h"
#include "engine/model/module_item.h"
#include "engine/model/source_language.h"
#include "engine/tokens/pascal_tokenizer.h"

namespace wf {

bool IsUnitName(std::string_view name) {
    static const TPascalIdentValidator identifiers;
    if (name.empty()) return false;
    for (const std::string& part : Split(name, '.'))
        if (!identifiers.IsValidIdent(part)) return false;
    return true;
}

std::string UsesClauseTitle(const TUsesClause& clause) {
    // LineNr is 0-based, so the title shows it 1-based.
    return Format("Uses clause at line %d", clause.LineNr() + 1);
}

TUsesClauseText ReadUsesClause(const TStringList& lines, const TUsesClause& clause, bool strict) {
    const int first = clause.LineNr();
    // The end line is clamped between the first line and the last buffer line. An empty buffer
    // makes last -1, so any first line then fails the check below and throws.
    const int last = std::min(std::max(clause.EndLine(), first), lines.Count() - 1);
    if (first < 0 || first > last) throw EVlmToolsException(genmsg::kNoUsesClauseAtCursor);
    std::vector<std::string> slice;
    for (int l = first; l <= last; ++l) slice.push_back(lines[l]);
    auto tok = TPascalTokenizer::CreateFromStrings(&slice);
    tok->SetIgnoreSet(0);
    tok->CommentTextMode = ctmWhole;
    const std::string title = UsesClauseTitle(clause);

    TUsesClauseText result;
    // Without strict this returns, and the caller carries on with the next token. With strict a
    // directive gets its own message and any other token gets the unsupported-token message.
    auto refuse = [&](std::string_view token) {
        if (!strict) return;
        if (tok->TokenKind() == ttDirective)
            throw EVlmToolsException(Format(genmsg::kUsesHasDirectives, title));
        throw EVlmToolsException(Format(genmsg::kUsesUnsupportedToken, title, std::string(token)));
    };
    // Significant tokens only; comments and directives are refused (strict) or passed over.
    auto next = [&]() -> TTokenKind {
        for (;;) {
            TTokenKind k = tok->NextToken();
            if (k != ttComment && k != ttDirective) return k;
            refuse(tok->Token());
        }
    };
    TTokenKind k;
    // NextToken is called directly here, so comments and directives ahead of the keyword are
    // skipped and never refused.
    do {
        k = tok->NextToken();
    } while (k != ttNone && !(k == ttIdent && SameText(tok->Token(), "uses")));
    if (k == ttNone) throw EVlmToolsException(genmsg::kNoUsesClauseAtCursor);
    // The offset TokenStartLine - 1 turns the token's line within the slice into a 0-based buffer
    // line.
    result.KeywordLine = first + tok->TokenStartLine() - 1;
    result.KeywordCol = tok->TokenStartCol();

    for (;;) {
        k = next();
        // Running out of tokens before the closing semicolon throws even without strict.
        if (k == ttNone) throw EVlmToolsException(Format(genmsg::kUsesUnsupportedToken, title, ""));
        if (k == ttSymbol && tok->TokenIs(";")) break;
        // A token that cannot start an entry, such as a stray comma, is refused or skipped before
        // the next entry is looked for.
        if (k != ttIdent) {
            refuse(tok->Token());
            continue;
        }
        TUsesEntry entry;
        entry.Name = std::string(tok->Token());
        k = next();
        // The parts of a dotted name are joined without spaces, so "System . SysUtils" becomes
        // "System.SysUtils".
        while (k == ttSymbol && tok->TokenIs(".")) {
            if (next() != ttIdent) refuse(tok->Token());
            entry.Name += "." + std::string(tok->Token());
            k = next();
        }
        entry.Text = entry.Name;
        if (k == ttIdent && SameText(tok->Token(), "in")) {
            if (next() != ttString) refuse(tok->Token());
            entry.Text = Format("%s in %s", entry.Name, std::string(tok->Token()));
            k = next();
        } else if (k == ttIdent && SameText(tok->Token(), "as")) {
            if (next() != ttIdent) refuse(tok->Token());
            entry.Text = Format("%s as %s", entry.Name, std::string(tok->Token()));
            k = next();
        }
        result.Entries.push_back(std::move(entry));
        if (k == ttSymbol && tok->TokenIs(";")) break;
        // Without strict the token just read is dropped here, and the next round reads a fresh
        // one.
        if (!(k == ttSymbol && tok->TokenIs(","))) refuse(tok->Token());
    }
    // The loop ends only on a ";" token, so this position is the closing semicolon's.
    result.SemicolonLine = first + tok->TokenStartLine() - 1;
    result.SemicolonCol = tok->TokenStartCol();
    return result;
}

} // namespace wf
