#pragma once
// Writing new source into a Delphi unit (TPascalModuleEditor's routines, declarations, members
// and local variables) and the layout facts those operations share.

namespace wf {

class TModuleItem;

// Units have an interface and an implementation section; programs, libraries and packages have
// neither (and one uses clause).
bool HasInterfaceSection(const TModuleItem& module);

} // namespace wf
