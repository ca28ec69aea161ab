#pragma once
// Declares a local variable in the routine at the cursor. Arguments "name" and "type", both
// required.
#include "editing/refactoring/refactoring.h"

namespace wf {

class TAddLocalVarRefactoring : public IRefactoring {
public:
    std::string Name() const override;
    std::string ShortName() const override;
    std::vector<TRefactoringArgument> Arguments() const override;
    std::string Caption() const override;
    TRefactoringCheck Check(const TModuleItem& module,
                            const TRefactoringRequest& request) const override;
    std::string Apply(TPascalModuleEditor& editor,
                      const TRefactoringRequest& request) const override;
};

} // namespace wf
