#pragma once
// Lays out the unit's uses clauses in the formatter's layout: the units wrapped at the margin, or
// one unit a line when the argument "singleLine" is "true" or the sorting options force it.
#include "editing/refactoring/refactoring.h"

namespace wf {

class TNormalizeUsesRefactoring : public IRefactoring {
public:
    std::string Name() const override;
    std::string Caption() const override;
    TRefactoringCheck Check(const TModuleItem& module,
                            const TRefactoringRequest& request) const override;
    std::string Apply(TPascalModuleEditor& editor,
                      const TRefactoringRequest& request) const override;
};

} // namespace wf
