#pragma once
// Puts the selected lines in reverse order; a selection of one line is refused.
#include "editing/refactoring/refactoring.h"

namespace wf {

class TReverseLinesRefactoring : public IRefactoring {
public:
    std::string Name() const override;
    std::string ShortName() const override;
    TModelNeed Needs() const override;
    TSelectionNeed Selection() const override;
    std::string Caption() const override;
    std::string Title(const TModuleItem& module, const TRefactoringRequest& request) const override;
    TRefactoringCheck Check(const TModuleItem& module,
                            const TRefactoringRequest& request) const override;
    std::string Apply(TPascalModuleEditor& editor,
                      const TRefactoringRequest& request) const override;
};

} // namespace wf
