#pragma once
// Adds a module routine, or with "local" = "true" a local routine of the routine at the cursor.
// Arguments "name" (required), "parameters", "result" (makes a function) and "public" = "true"
// (declares it in the interface).
#include "editing/refactoring/refactoring.h"

namespace wf {

class TAddProcedureRefactoring : public IRefactoring {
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
