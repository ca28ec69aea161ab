#pragma once
// Sorts every class of the unit that is not sorted (and the module level when the options ask).
#include "editing/refactoring/refactoring.h"

namespace wf {

class TSortAllClassesRefactoring : public IRefactoring {
public:
    std::string Name() const override;
    std::string ShortName() const override;
    TRefactoringKind Kind() const override;
    std::string Caption() const override;
    std::string Title(const TModuleItem& module, const TRefactoringRequest& request) const override;
    TRefactoringCheck Check(const TModuleItem& module,
                            const TRefactoringRequest& request) const override;
    std::string Apply(TPascalModuleEditor& editor,
                      const TRefactoringRequest& request) const override;
};

} // namespace wf
