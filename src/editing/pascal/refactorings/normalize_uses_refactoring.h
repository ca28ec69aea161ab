#pragma once
// Lays out the uses clause at the cursor, or every clause of the unit when the cursor is on none,
// in the formatter's layout: the units wrapped at the margin, or one unit a line when the sorting
// options force it; the argument "singleLine" ("true" or "false"), when given, chooses instead.
#include "editing/refactoring/refactoring.h"

namespace wf {

class TNormalizeUsesRefactoring : public IRefactoring {
public:
    std::string Name() const override;
    std::string ShortName() const override;
    TRefactoringKind Kind() const override;
    std::vector<TRefactoringArgument> Arguments() const override;
    std::string Caption() const override;
    std::string Title(const TModuleItem& module, const TRefactoringRequest& request) const override;
    TRefactoringCheck Check(const TModuleItem& module,
                            const TRefactoringRequest& request) const override;
    std::string Apply(TPascalModuleEditor& editor,
                      const TRefactoringRequest& request) const override;
};

} // namespace wf
