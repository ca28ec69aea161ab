/*
 * One shared instance, created on first use, and a property table built once from the same option
 * list.
 */
#include "settings/debug_options.h"

namespace wf {

TDebugOptions& TDebugOptions::Instance() {
    static TDebugOptions instance;
    return instance;
}

const TPropertyTable& TDebugOptions::Properties() const {
#define WF_DEBUG_ENTRY(Type, Name, ...) WF_PROP_TABLE_ENTRY(TDebugOptions, Type, Name)
    static const TPropertyTable table{WF_DEBUG_OPTIONS(WF_DEBUG_ENTRY)};
#undef WF_DEBUG_ENTRY
    return table;
}

} // namespace wf
