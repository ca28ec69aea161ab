#pragma once
// What the Pascal refactorings act on at a place: the innermost class-like type, the innermost
// routine implementation, the entity to copy, the section. Model reads only, so that the checks
// stay cheap.
#include "engine/model/model_types.h"

namespace wf {

class TCodeItem;
class TModuleItem;
class TProcItem;
class TUsesClause;

// The innermost class, record or interface whose lines hold `line`; from inside a method
// implementation, the class of its declaration; null when there is neither.
TCodeItem* ClassAtLine(const TModuleItem& module, int line);
// The innermost routine implementation (with a body) whose lines hold `line`; null when none.
TProcItem* RoutineAtLine(const TModuleItem& module, int line);
// The uses clause whose lines hold `line`; null when none does.
TUsesClause* UsesClauseAtLine(const TModuleItem& module, int line);
// What copy takes at a place: the innermost type, routine, field, property or event holding it;
// null when there is none.
TCodeItem* EntityAt(const TModuleItem& module, int line, int column);
// The routine (declaration or implementation) at a place; null when there is none.
TProcItem* RoutineAt(const TModuleItem& module, int line, int column);
// Whether the class's method implementations do not follow the order of their declarations.
bool ImplementationsOutOfOrder(const TCodeItem& cls);
// The section of the unit the line lies in; a program counts as all interface.
TModuleSectionKind SectionAtLine(const TModuleItem& module, int line);

} // namespace wf
