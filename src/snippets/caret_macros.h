#pragma once
// The macros a template can use about the place at the caret: the module, and the class and
// member the caret stands in. Surround templates and completed snippets fill them alike.
#include <map>
#include <string>

namespace wf {

class TModuleItem;

// Sets "modulename", "classname" and "membername" in `values` from `module` at the 0-based
// `line` and 1-based `column`; a macro the place has no value for is left unset. Inside a method
// body the class is the one that declares the method, since the body stands outside its class.
void FillCaretMacros(std::map<std::string, std::string>& values, TModuleItem* module, int line,
                     int column);

} // namespace wf
