#pragma once
// The refactorings by action name. A code-action list asks Offers at the cursor; an editor
// command looks one up with Find and runs it through ApplyRefactoring.
#include "editing/refactoring/refactoring.h"

#include <memory>
#include <string_view>
#include <vector>

namespace wf {

// An operation and what its check said at one position.
struct TRefactoringOffer {
    const IRefactoring* Operation;
    TRefactoringCheck Check;
};

// One code action of an operation at one position.
struct TRefactoringCodeAction {
    const IRefactoring* Operation;
    TRefactoringAction Action;
};

class TRefactoringRegistry {
public:
    // A second operation under a name (or short name) already taken replaces nothing: it raises
    // logic_error.
    void Add(std::unique_ptr<IRefactoring> operation);
    // The operation with the action name or the short name (letter case ignored), or null.
    const IRefactoring* Find(std::string_view name) const;
    const std::vector<std::unique_ptr<IRefactoring>>& Operations() const { return operations_; }
    // Every operation with its check at the request's position, in registration order; a check
    // that throws counts as a refusal with the exception's text.
    std::vector<TRefactoringOffer> Offers(const TModuleItem& module,
                                          const TRefactoringRequest& request) const;
    // The code actions of every operation at the request's position, in registration order; an
    // operation that throws offers none.
    std::vector<TRefactoringCodeAction> Actions(const TModuleItem& module,
                                                const TRefactoringRequest& request) const;

private:
    std::vector<std::unique_ptr<IRefactoring>> operations_;
};

} // namespace wf
