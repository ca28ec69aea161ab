/*
 * Reverses the inclusive line range of the request through the editor, working on text alone
 * without a model. Check needs at least two lines selected. Apply tests the end of the range
 * against the line count before calling ReverseLines.
 */
#include "editing/pascal/refactorings/reverse_lines_refactoring.h"

#include "common/exceptions.h"
#include "editing/framework/editor_messages.h"
#include "editing/framework/string_list.h"
#include "editing/pascal/pascal_module_editor.h"

namespace wf {

std::string TReverseLinesRefactoring::Name() const {
    return "QorReverseLinesAction";
}
std::string TReverseLinesRefactoring::ShortName() const {
    return "reverse-lines";
}
TModelNeed TReverseLinesRefactoring::Needs() const {
    return TModelNeed::LinesAlone;
}
TSelectionNeed TReverseLinesRefactoring::Selection() const {
    return TSelectionNeed::Lines;
}
std::string TReverseLinesRefactoring::Caption() const {
    return "Reverse Lines";
}
// The title can stay fixed and plural because Check refuses single-line requests.
std::string TReverseLinesRefactoring::Title(const TModuleItem&, const TRefactoringRequest&) const {
    return "Reverse selected lines";
}

TRefactoringCheck TReverseLinesRefactoring::Check(const TModuleItem&,
                                                  const TRefactoringRequest& request) const {
    // A range of 4 to 4 has equal first and last lines and is refused, since reversing one line
    // changes nothing. A range of 4 to 5 passes.
    if (request.FirstLine() < 0 || request.LastLine() <= request.FirstLine())
        return TRefactoringCheck::Refuse(msg::kSelectLinesToReverse);
    return TRefactoringCheck::Allow();
}

std::string TReverseLinesRefactoring::Apply(TPascalModuleEditor& editor,
                                            const TRefactoringRequest& request) const {
    // Check cannot see the text, so the upper bound is tested here. A range ending on index Count
    // lies past the last line.
    if (request.LastLine() >= editor.Lines()->Count())
        throw EVlmToolsException("The selection ends below the last line");
    editor.ReverseLines(request.FirstLine(), request.LastLine());
    return {};
}

} // namespace wf
