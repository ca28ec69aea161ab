#include "snippets/background_snippet.h"

#include "common/text.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"
#include "engine/tokens/identifier_chars.h"
#include "engine/tokens/pascal_tokenizer.h"
#include "engine/tokens/text_stream.h"
#include "snippets/caret_macros.h"
#include "snippets/code_snippets.h"
#include "snippets/macro_expander.h"
#include "snippets/surround_templates.h"

#include <algorithm>
#include <map>
#include <utility>

namespace wf {

namespace {

// A place in the text as the tokenizer reports it: 1-based line, byte offset in that line.
using TBytePlace = std::pair<int, size_t>;

// The 0-based `line` of `text`, broken the way the tokenizer breaks lines; empty beyond the end.
std::string_view LineOf(std::string_view text, int line) {
    auto stream = TTextString::Borrow(text);
    std::string_view current;
    for (int i = 0; i <= line; ++i) {
        if (stream->Eof()) return {};
        current = stream->ReadLine();
    }
    return current;
}

size_t ByteOfColumn(std::string_view line, int column) {
    return column <= 1 ? 0 : utf8::OffsetOfIndex(line, size_t(column - 1));
}

std::string WithLineFeeds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r')
            out += text[i];
        else if (i + 1 >= text.size() || text[i + 1] != '\n')
            out += '\n';
    }
    return out;
}

// The macros a snippet may use at the caret, as the surround templates have them. "token" (the
// word at the caret) stays empty: here that word is the snippet's name being typed.
std::map<std::string, std::string> ContextValues(TModuleItem* module, int line, int column) {
    TSurroundTemplateContext context;
    FillCaretMacros(context.Values, module, line, column);
    TSurroundWithHandler::FillStandardMacros(context);
    return context.Values;
}

// The snippet's code expanded, its second and later lines indented by `indent`.
std::string Expand(const std::string& code, const std::map<std::string, std::string>& values,
                   std::string_view indent) {
    TMacroExpander expander;
    // A macro the place cannot fill (a snippet written for the member editors, say) stays as
    // written for the developer to complete.
    expander.SetIgnoreUndefined(true);
    for (const auto& [name, value] : values) expander.SetValue(name, value);
    const std::vector<std::string>& lines = expander.Expand(SplitLines(code));
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            out += '\n';
            if (!lines[i].empty()) out += indent;
        }
        out += lines[i];
    }
    if (!code.empty() && (code.back() == '\n' || code.back() == '\r')) {
        out += '\n';
        out += indent;
    }
    return out;
}

} // namespace

bool CaretInCommentOrString(std::string_view text, int line, int column) {
    const TBytePlace caret{line + 1, ByteOfColumn(LineOf(text, line), column)};
    auto tokenizer = TPascalTokenizer::CreateFromView(text);
    tokenizer->AcceptInvalid = true;
    for (;;) {
        const TTokenKind kind = tokenizer->NextToken();
        if (kind == ttNone) return false;
        const TBytePlace start{tokenizer->TokenStartLine(), tokenizer->TokenStartBytePos()};
        if (start >= caret) return false;
        if (kind != ttComment && kind != ttDirective && kind != ttString && kind != ttInvalid)
            continue;
        const TBytePlace end{tokenizer->LineNr(), tokenizer->BytePos()};
        // A line comment and an unterminated token hold the caret at their end too; a closed
        // comment or string does not.
        const bool openEnded = kind == ttInvalid || tokenizer->Token().starts_with("//");
        if (caret < end || (openEnded && caret == end)) return true;
    }
}

TSnippetCompletions TBackgroundSnippet::At(std::string_view text, int line, int column,
                                           TModuleItem* module) const {
    TSnippetCompletions result;
    result.Line = line;
    const std::string_view lineText = LineOf(text, line);
    const size_t caret = ByteOfColumn(lineText, column);
    // The identifier that ends at the caret is the prefix.
    size_t prefixStart = std::string::npos;
    for (size_t i = 0; i < caret;) {
        int len = 1;
        if (identchars::IsIdentChar(lineText, i, len)) {
            if (prefixStart == std::string::npos) prefixStart = i;
        } else {
            prefixStart = std::string::npos;
        }
        i += size_t(len);
    }
    if (prefixStart == std::string::npos) prefixStart = caret;
    result.EndColumn = int(utf8::IndexOfOffset(lineText, caret)) + 1;
    result.StartColumn = int(utf8::IndexOfOffset(lineText, prefixStart)) + 1;
    const std::string_view prefix = lineText.substr(prefixStart, caret - prefixStart);

    // A number is not a name, and after a dot a member is being named, not a statement.
    if (!prefix.empty() && identchars::IsDigit(prefix.front())) return result;
    if (prefixStart > 0 && lineText[prefixStart - 1] == '.') return result;
    std::vector<std::pair<const TCodeSnippetType*, const TCodeSnippet*>> matches;
    for (const TCodeSnippetType& type : store_.Types())
        for (const TCodeSnippet& snippet : type.Snippets())
            if (StartsWithText(snippet.Name, prefix)) matches.emplace_back(&type, &snippet);
    // Only a caret that has something to offer pays for reading the text up to it.
    if (matches.empty() || CaretInCommentOrString(text, line, column)) return result;

    const size_t indentEnd = std::min(lineText.find_first_not_of(" \t"), caret);
    const std::string_view indent = lineText.substr(0, std::min(indentEnd, lineText.size()));
    const std::map<std::string, std::string> values = ContextValues(module, line, column);
    for (const auto& [type, snippet] : matches)
        result.Items.push_back({snippet->Name, type->Name(), WithLineFeeds(snippet->Code),
                                Expand(snippet->Code, values, indent)});
    return result;
}

} // namespace wf
