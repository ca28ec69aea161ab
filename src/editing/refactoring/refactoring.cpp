#include "editing/refactoring/refactoring.h"

#include "common/exceptions.h"
#include "editing/framework/module_editor.h"
#include "editing/framework/string_list.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/sorting/sorting_options.h"

namespace wf {

std::string TRefactoringRequest::Argument(const std::string& name) const {
    auto it = Arguments.find(name);
    return it == Arguments.end() ? std::string() : it->second;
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
    return "text";
}

std::vector<TRefactoringAction> IRefactoring::Actions(const TModuleItem& module,
                                                      const TRefactoringRequest& request) const {
    if (!Check(module, request).Allowed()) return {};
    return {{Title(module, request), {}}};
}

TRefactoringEdit LineDifference(const std::vector<std::string>& before,
                                const std::vector<std::string>& after) {
    size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    TRefactoringEdit edit;
    edit.FirstLine = static_cast<int>(head);
    edit.RemovedCount = static_cast<int>(before.size() - head - tail);
    edit.Lines.assign(after.begin() + static_cast<std::ptrdiff_t>(head),
                      after.end() - static_cast<std::ptrdiff_t>(tail));
    return edit;
}

TRefactoringEdit ApplyRefactoring(const IRefactoring& operation, TPascalModuleEditor& editor,
                                  const TRefactoringRequest& request) {
    if (!editor.Module()) throw EVlmToolsException("There is no parsed unit to change");
    TRefactoringCheck check = operation.Check(*editor.Module(), request);
    if (!check.Allowed()) throw EVlmToolsException(check.Refusal);
    TEditCommand command(editor);
    // The outermost bracket has loaded the buffer, so this is the text the edit starts from.
    const std::vector<std::string> before = editor.Lines()->Lines();
    std::string summary = operation.Apply(editor, request);
    TRefactoringEdit edit = LineDifference(before, editor.Lines()->Lines());
    edit.Summary = std::move(summary);
    return edit;
}

} // namespace wf
