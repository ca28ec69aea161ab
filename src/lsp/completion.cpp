/*
 * Offers code snippets as completion items. The caret's character becomes a model column,
 * TBackgroundSnippet finds the snippets and the span of the word they replace, and that span
 * becomes protocol characters again for each item's text edit.
 */
#include "lsp/completion.h"

#include <nlohmann/json.hpp>

#include "snippets/background_snippet.h"

namespace wf::lsp {

using nlohmann::json;

namespace {

// The protocol's CompletionItemKind Snippet and InsertTextFormat PlainText.
constexpr int kCompletionItemKindSnippet = 15;
constexpr int kInsertTextFormatPlainText = 1;

json Position(std::string_view line, int lineNumber, int column, TPositionEncoding encoding) {
    return {{"line", lineNumber}, {"character", CharacterOfColumn(line, column, encoding)}};
}

} // namespace

json SnippetCompletions(TTextDocument& doc, TLspPosition at, const TCodeSnippetStore& snippets,
                        TPositionEncoding encoding) {
    json items = json::array();
    // A line past the end gives an empty, complete list.
    if (at.Line < doc.LineCount()) {
        const std::string_view line = doc.Line(at.Line);
        const int column = ColumnOfCharacter(line, at.Character, encoding);
        const TSnippetCompletions found =
            TBackgroundSnippet(snippets).At(doc.Text(), at.Line, column, doc.Model());
        // One range for all items, since they all replace the same word.
        const json range = {{"start", Position(line, at.Line, found.StartColumn, encoding)},
                            {"end", Position(line, at.Line, found.EndColumn, encoding)}};
        for (const TSnippetCompletion& s : found.Items)
            items.push_back({{"label", s.Name},
                             {"kind", kCompletionItemKindSnippet},
                             {"detail", s.TypeName},
                             {"documentation", s.Code},
                             {"insertTextFormat", kInsertTextFormatPlainText},
                             {"textEdit", {{"range", range}, {"newText", s.Text}}}});
    }
    // The list holds every snippet for the prefix, so the client narrows it on its own.
    return {{"isIncomplete", false}, {"items", items}};
}

} // namespace wf::lsp
