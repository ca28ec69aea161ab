#pragma once
// Adds units to the uses clause of the section at the cursor. Argument "units": the names,
// separated by commas; "section" ("interface" or "implementation") names the clause instead of
// the cursor.
#include "editing/refactoring/refactoring.h"

namespace wf {

class TUseUnitRefactoring : public IRefactoring {
public:
    std::string Name() const override;
    std::string ShortName() const override;
    std::vector<TRefactoringArgument> Arguments() const override;
    std::vector<std::string> Choices(const std::string& argument,
                                     const TRefactoringContext& context) const override;
    std::string Caption() const override;
    TRefactoringCheck Check(const TModuleItem& module,
                            const TRefactoringRequest& request) const override;
    std::string Apply(TPascalModuleEditor& editor,
                      const TRefactoringRequest& request) const override;
};

} // namespace wf
