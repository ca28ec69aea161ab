#pragma once
// The editing commands of Delphi units, registered once by action name and short name. Adding a
// command means its own file, one line here, and its test.
#include "editing/refactoring/refactoring_registry.h"

namespace wf {

// Every Pascal refactoring, made once; safe to call from any thread.
const TRefactoringRegistry& PascalRefactorings();

} // namespace wf
