/*
 * Walks outward from the innermost code item at the caret through its owners, so the nearest
 * enclosing type and routine give "classname" and "membername". Each macro is set only while it is
 * absent, so values already in the map before the call are kept. With a null module nothing is
 * set.
 */
#include "snippets/caret_macros.h"

#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"

namespace wf {

void FillCaretMacros(std::map<std::string, std::string>& values, TModuleItem* module, int line,
                     int column) {
    if (!module) return;
    values["modulename"] = module->Name();
    for (TCodeItem* item = module->ItemAt(line, column); item; item = item->Owner()) {
        if (InKinds(kTypeKinds, item->Kind()) && !values.count("classname"))
            values["classname"] = item->Name();
        if (InKinds(kRoutineKinds, item->Kind()) && !values.count("membername"))
            values["membername"] = item->Name();
        // A method body stands outside its class, so its class comes from the type that owns its
        // declaration, or else from the class name written in the implementation.
        if (item->Kind() == ckMethodImpl && !values.count("classname")) {
            const auto* impl = static_cast<const TMethodImplItem*>(item);
            const TCodeItem* decl = impl->DeclItem();
            if (decl && decl->Owner() && InKinds(kTypeKinds, decl->Owner()->Kind()))
                values["classname"] = decl->Owner()->Name();
            else if (!impl->BaseClass().empty())
                values["classname"] = impl->BaseClass();
        }
    }
}

} // namespace wf
