#include "editing/refactoring/refactoring.h"

#include "common/exceptions.h"
#include "common/format.h"
#include "common/text.h"
#include "editing/framework/module_editor.h"
#include "editing/framework/string_list.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/sorting/sorting_options.h"
#include "editing/pascal/uses/uses_clause_normalizer.h"
#include "engine/model/source_language.h"

#include <algorithm>

namespace wf {

// A missing argument and one given as an empty string both come back empty.
std::string TRefactoringRequest::Argument(const std::string& name) const {
    auto it = Arguments.find(name);
    return it == Arguments.end() ? std::string() : it->second;
}

void TRefactoringRequest::Select(TTextPoint start, TTextPoint end) {
    // The two points are ordered by line only; on one line, start stays first.
    const bool forward = start.Line <= end.Line;
    const TTextPoint first = forward ? start : end, last = forward ? end : start;
    int lastLine = last.Line;
    if (last.Column <= 1 && lastLine > first.Line) --lastLine;
    // Only when the selection starts on another line does the old At become Caret and At move to
    // the selection's first line.
    if (first.Line != At.Line) {
        Caret = At;
        At = first;
    }
    SelectionEndLine = lastLine;
    Selected = true;
}

const TPascalSortingOptions& TRefactoringRequest::SortingOptions() const {
    return Sorting ? *Sorting : PascalSortingOptions();
}

const char* ArgumentTypeName(TArgumentType type) {
    switch (type) {
    case TArgumentType::Text: return "text";
    case TArgumentType::Identifier: return "identifier";
    case TArgumentType::UnitList: return "unit-list";
    case TArgumentType::Choice: return "choice";
    case TArgumentType::Boolean: return "boolean";
    }
    // This is reached for values outside the listed enumerators.
    return "text";
}

std::vector<TRefactoringAction> IRefactoring::Actions(const TModuleItem& module,
                                                      const TRefactoringRequest& request) const {
    // A refused check gives no actions; otherwise there is one action, with the operation's title
    // and an empty second member.
    if (!Check(module, request).Allowed()) return {};
    return {{Title(module, request), {}}};
}

namespace {

bool IsIdentifier(std::string_view text) {
    static const TPascalIdentValidator identifiers;
    return identifiers.IsValidIdent(text);
}

} // namespace

std::string ArgumentError(const IRefactoring& operation, const std::string& name,
                          const std::string& value, const TRefactoringContext& context) {
    const std::vector<TRefactoringArgument> arguments = operation.Arguments();
    auto it = std::find_if(arguments.begin(), arguments.end(),
                           [&](const TRefactoringArgument& a) { return a.Name == name; });
    // The message lists the accepted names, for example "X takes no argument "y" (it takes a, b)".
    if (it == arguments.end()) {
        std::vector<std::string> names;
        for (const TRefactoringArgument& a : arguments) names.push_back(a.Name);
        return Format("%s takes no argument \"%s\"%s", operation.ShortName(), name,
                      names.empty() ? std::string(" (it takes none)")
                                    : " (it takes " + Join(names, ", ") + ")");
    }
    switch (it->Type) {
    case TArgumentType::Text: return {};
    case TArgumentType::Identifier:
        // The identifier test trims the value, but the message quotes it as given.
        return IsIdentifier(Trim(value))
                   ? std::string()
                   : Format("%s must be an identifier, not \"%s\"", name, value);
    case TArgumentType::Boolean:
        // Only the exact lowercase words pass.
        return value == "true" || value == "false"
                   ? std::string()
                   : Format("%s must be true or false, not \"%s\"", name, value);
    case TArgumentType::UnitList:
        // Each comma-separated part is trimmed and checked, and the first part that is not a
        // dotted unit name rejects the whole value.
        for (const std::string& unit : Split(value, ','))
            if (!IsUnitName(Trim(unit)))
                return Format("%s must be unit names separated by commas, not \"%s\"", name, value);
        return {};
    case TArgumentType::Choice: {
        // The choices depend on the context and must match exactly, with case.
        const std::vector<std::string> choices = operation.Choices(name, context);
        if (std::find(choices.begin(), choices.end(), value) != choices.end()) return {};
        return choices.empty()
                   ? Format("%s has no choices here", name)
                   : Format("%s must be one of %s, not \"%s\"", name, Join(choices, ", "), value);
    }
    }
    return {};
}

TRefactoringEdit LineDifference(const std::vector<std::string>& before,
                                const std::vector<std::string>& after) {
    // The edit replaces the lines between the equal head and tail. For before {a,b,c} and after
    // {a,x,y,c}, head and tail are 1, so FirstLine is 1, RemovedCount is 1 and Lines is {x,y}.
    const auto [head, tail] = CommonEnds(before, after);
    TRefactoringEdit edit;
    edit.FirstLine = static_cast<int>(head);
    edit.RemovedCount = static_cast<int>(before.size() - head - tail);
    edit.Lines.assign(after.begin() + static_cast<std::ptrdiff_t>(head),
                      after.end() - static_cast<std::ptrdiff_t>(tail));
    return edit;
}

TRefactoringEdit ApplyRefactoring(const IRefactoring& operation, TPascalModuleEditor& editor,
                                  const TRefactoringRequest& request) {
    // The editor must have a parsed module, because Check runs on it.
    if (!editor.Module()) throw EVlmToolsException("There is no parsed unit to change");
    TRefactoringCheck check = operation.Check(*editor.Module(), request);
    // The operation's own refusal text becomes the error.
    if (!check.Allowed()) throw EVlmToolsException(check.Refusal);
    // The command lives until the function returns, so both snapshots and the operation's changes
    // happen within it.
    TEditCommand command(editor);
    // The outermost bracket has loaded the buffer, so this is the text the edit starts from.
    const std::vector<std::string> before = editor.Lines()->Lines();
    // The operation changes the editor's lines and returns the summary text kept with the edit.
    std::string summary = operation.Apply(editor, request);
    TRefactoringEdit edit = LineDifference(before, editor.Lines()->Lines());
    edit.Summary = std::move(summary);
    return edit;
}

} // namespace wf
