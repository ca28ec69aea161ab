/*
 * Duplicates the inclusive line range FirstLine..LastLine of the request through the editor,
 * working on text alone without a model. Check only requires a cursor line. Apply rejects a range
 * ending past the text, then delegates to DuplicateLines and returns no message.
 */
#include "editing/pascal/refactorings/duplicate_lines_refactoring.h"

#include "common/exceptions.h"
#include "editing/framework/string_list.h"
#include "editing/pascal/pascal_module_editor.h"

namespace wf {

std::string TDuplicateLinesRefactoring::Name() const {
    return "QorDuplicateLinesAction";
}
std::string TDuplicateLinesRefactoring::ShortName() const {
    return "duplicate-lines";
}
TModelNeed TDuplicateLinesRefactoring::Needs() const {
    return TModelNeed::LinesAlone;
}
TSelectionNeed TDuplicateLinesRefactoring::Selection() const {
    return TSelectionNeed::Lines;
}
std::string TDuplicateLinesRefactoring::Caption() const {
    return "Duplicate Lines";
}
std::string TDuplicateLinesRefactoring::Title(const TModuleItem&,
                                              const TRefactoringRequest& request) const {
    // A range such as 3 to 5 gets the plural title. A single line has equal first and last lines.
    return request.LastLine() > request.FirstLine() ? "Duplicate selected lines" : "Duplicate line";
}

TRefactoringCheck TDuplicateLinesRefactoring::Check(const TModuleItem&,
                                                    const TRefactoringRequest& request) const {
    // A negative first line means no line lies under the cursor. The upper bound needs the text,
    // so Apply tests it.
    if (request.FirstLine() < 0) return TRefactoringCheck::Refuse("The cursor is not on a line");
    return TRefactoringCheck::Allow();
}

std::string TDuplicateLinesRefactoring::Apply(TPascalModuleEditor& editor,
                                              const TRefactoringRequest& request) const {
    // Count is one past the last index, so a last line equal to Count lies below the text.
    if (request.LastLine() >= editor.Lines()->Count())
        throw EVlmToolsException("The cursor is not on a line");
    editor.DuplicateLines(request.FirstLine(), request.LastLine());
    return {};
}

} // namespace wf
