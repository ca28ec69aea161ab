#pragma once
// Puts the method implementations of the class at the cursor (of every class, outside one) in the
// order of their declarations.
#include "editing/refactoring/refactoring.h"

namespace wf {

class TOrderImplementationsRefactoring : public IRefactoring {
public:
    std::string Name() const override;
    std::string ShortName() const override;
    std::string Caption() const override;
    TRefactoringKind Kind() const override;
    TRefactoringCheck Check(const TModuleItem& module,
                            const TRefactoringRequest& request) const override;
    std::vector<TRefactoringAction> Actions(const TModuleItem& module,
                                            const TRefactoringRequest& request) const override;
    std::string Apply(TPascalModuleEditor& editor,
                      const TRefactoringRequest& request) const override;
};

} // namespace wf
