#pragma once
// The refactorings of Delphi units, registered by action name.
#include "editing/refactoring/refactoring_registry.h"

namespace wf {

// Every Pascal refactoring, made once; safe to call from any thread.
const TRefactoringRegistry& PascalRefactorings();

} // namespace wf
