#pragma once
// Writes a copy of the selected lines (or of the cursor line) below them.
#include "editing/refactoring/refactoring.h"

namespace wf {

class TDuplicateLinesRefactoring : public IRefactoring {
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
