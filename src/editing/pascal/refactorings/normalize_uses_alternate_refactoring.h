#pragma once
// Lays out the uses clauses the other way than the sorting options say: wrapped when they ask
// for one unit per line, one unit per line when they ask for wrapped clauses.
#include "editing/pascal/refactorings/normalize_uses_refactoring.h"

namespace wf {

class TNormalizeUsesAlternateRefactoring : public TNormalizeUsesRefactoring {
public:
    std::string Name() const override;
    std::string ShortName() const override;
    std::string Caption() const override;
    std::vector<TRefactoringArgument> Arguments() const override;
    std::string Title(const TModuleItem& module, const TRefactoringRequest& request) const override;
    std::string Apply(TPascalModuleEditor& editor,
                      const TRefactoringRequest& request) const override;
};

} // namespace wf
