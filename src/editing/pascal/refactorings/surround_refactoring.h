#pragma once
// Wraps the selected lines (the cursor's line without a selection) in a surround template of the
// context; offered once per template on a selection.
#include "editing/refactoring/refactoring.h"

namespace wf {

class TSurroundRefactoring : public IRefactoring {
public:
    std::string Name() const override;
    std::string ShortName() const override;
    std::string Caption() const override;
    TModelNeed Needs() const override;
    TSelectionNeed Selection() const override;
    std::vector<TRefactoringArgument> Arguments() const override;
    std::vector<std::string> Choices(const std::string& argument,
                                     const TRefactoringContext& context) const override;
    TRefactoringCheck Check(const TModuleItem& module,
                            const TRefactoringRequest& request) const override;
    std::vector<TRefactoringAction> Actions(const TModuleItem& module,
                                            const TRefactoringRequest& request) const override;
    std::string Apply(TPascalModuleEditor& editor,
                      const TRefactoringRequest& request) const override;
};

} // namespace wf
