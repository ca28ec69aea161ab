/*
 * Holds the registered operations in registration order and owns them. Lookups match either name
 * with letter case ignored. The two position queries ask each operation in turn and turn a thrown
 * std::exception into a refusal (Offers) or into no actions (Actions), so one failing operation
 * does not hide the rest.
 */
#include "editing/refactoring/refactoring_registry.h"

#include "common/text.h"

#include <stdexcept>

namespace wf {

void TRefactoringRegistry::Add(std::unique_ptr<IRefactoring> operation) {
    // Both names are tried against both names of every registered operation, so a new action name
    // equal to an existing short name is refused too.
    if (Find(operation->Name()) || Find(operation->ShortName()))
        throw std::logic_error("refactoring registered twice: " + operation->Name());
    operations_.push_back(std::move(operation));
}

const IRefactoring* TRefactoringRegistry::Find(std::string_view name) const {
    for (const auto& operation : operations_)
        if (SameText(operation->Name(), name) || SameText(operation->ShortName(), name))
            return operation.get();
    return nullptr;
}

std::vector<TRefactoringOffer>
TRefactoringRegistry::Offers(const TModuleItem& module, const TRefactoringRequest& request) const {
    std::vector<TRefactoringOffer> offers;
    for (const auto& operation : operations_) {
        TRefactoringCheck check;
        try {
            check = operation->Check(module, request);
        } catch (const std::exception& e) {
            check = TRefactoringCheck::Refuse(e.what());
        }
        offers.push_back({operation.get(), std::move(check)});
    }
    return offers;
}

std::vector<TRefactoringCodeAction>
TRefactoringRegistry::Actions(const TModuleItem& module, const TRefactoringRequest& request) const {
    std::vector<TRefactoringCodeAction> out;
    for (const auto& operation : operations_) {
        std::vector<TRefactoringAction> actions;
        try {
            actions = operation->Actions(module, request);
        } catch (const std::exception&) {
            continue;
        }
        for (TRefactoringAction& action : actions)
            out.push_back({operation.get(), std::move(action)});
    }
    return out;
}

} // namespace wf
