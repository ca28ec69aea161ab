#pragma once
// The code snippets an editor's code completion offers at the caret: those of a store whose
// name starts with the identifier being typed, each expanded with the macros of the place (the
// module, class and member at the caret, the date and time) and indented to the line it lands
// on. Inside comments, strings and compiler directives nothing is offered.
#include <string>
#include <string_view>
#include <vector>

namespace wf {

class TCodeSnippetStore;
class TModuleItem;

struct TSnippetCompletion {
    std::string Name;
    std::string TypeName;
    // The snippet's code as stored, lines broken with LF.
    std::string Code;
    // What replaces the typed prefix: the code expanded and indented, lines broken with LF.
    std::string Text;
};

// The completions at one caret. The prefix runs on `Line` from `StartColumn` up to the caret
// at `EndColumn` (model columns: 1-based, in code points).
struct TSnippetCompletions {
    int Line = 0;
    int StartColumn = 1;
    int EndColumn = 1;
    std::vector<TSnippetCompletion> Items;
};

class TBackgroundSnippet {
public:
    explicit TBackgroundSnippet(const TCodeSnippetStore& store) : store_(store) {}

    // `line` is 0-based and `column` 1-based; a column beyond the line counts as its end. The
    // model of `text` (may be null) gives the context macros.
    TSnippetCompletions At(std::string_view text, int line, int column, TModuleItem* module) const;

private:
    const TCodeSnippetStore& store_;
};

// Whether the caret before `column` (1-based) of the 0-based `line` of Pascal `text` stands
// inside a comment, a string or a compiler directive.
bool CaretInCommentOrString(std::string_view text, int line, int column);

} // namespace wf
