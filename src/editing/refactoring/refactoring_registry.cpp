#include "editing/refactoring/refactoring_registry.h"

#include "common/text.h"

#include <stdexcept>

namespace wf {

void TRefactoringRegistry::Add(std::unique_ptr<IRefactoring> operation) {
    if (Find(operation->Name()))
        throw std::logic_error("refactoring registered twice: " + operation->Name());
    operations_.push_back(std::move(operation));
}

const IRefactoring* TRefactoringRegistry::Find(std::string_view name) const {
    for (const auto& operation : operations_)
        if (SameText(operation->Name(), name)) return operation.get();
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

} // namespace wf
