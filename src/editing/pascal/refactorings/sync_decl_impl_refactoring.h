/*
 * Declares the refactoring that jumps between a routine's declaration and its implementation. Its
 * result is a place returned by Locate, not edited text.
 */
#pragma once
// Goes from a routine's declaration to its implementation and back; changes no text.
#include "editing/refactoring/refactoring.h"

namespace wf {

class TSyncDeclImplRefactoring : public IRefactoring {
public:
    std::string Name() const override;
    std::string ShortName() const override;
    std::string Caption() const override;
    // Place marks the result as a cursor position from Locate; Apply only throws.
    TRefactoringResult Result() const override;
    TRefactoringCheck Check(const TModuleItem& module,
                            const TRefactoringRequest& request) const override;
    std::vector<TRefactoringAction> Actions(const TModuleItem& module,
                                            const TRefactoringRequest& request) const override;
    std::string Apply(TPascalModuleEditor& editor,
                      const TRefactoringRequest& request) const override;
    std::optional<TTextPoint> Locate(const TModuleItem& module,
                                     const TRefactoringRequest& request) const override;
};

} // namespace wf
