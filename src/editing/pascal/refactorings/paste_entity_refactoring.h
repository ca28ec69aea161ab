#pragma once
// Pastes the context's copy buffer: members into the class at the cursor, classes and routines
// into the unit.
#include "editing/refactoring/refactoring.h"

namespace wf {

class TPasteEntityRefactoring : public IRefactoring {
public:
    std::string Name() const override;
    std::string ShortName() const override;
    std::string Caption() const override;
    std::string Title(const TModuleItem& module, const TRefactoringRequest& request) const override;
    TRefactoringCheck Check(const TModuleItem& module,
                            const TRefactoringRequest& request) const override;
    std::string Apply(TPascalModuleEditor& editor,
                      const TRefactoringRequest& request) const override;
};

} // namespace wf
