#pragma once
// Copies the type, routine or member at the cursor into the context's copy buffer; changes no
// text.
#include "editing/refactoring/refactoring.h"

namespace wf {

class TCopyEntityRefactoring : public IRefactoring {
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
