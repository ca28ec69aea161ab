/*
 * Declares the debug options from a single list macro, so each option's field, getter, setter and
 * property table entry all come from one row of type, name and default.
 */
#pragma once
// Switches of the background machinery and the log.
#include "settings/persistent.h"

#include <string>

namespace wf {

// Adding a row adds its accessors and field in TDebugOptions and its entry in the table that
// Properties builds.
#define WF_DEBUG_OPTIONS(P)                                                                        \
    P(bool, BkGndParsing, true)                                                                    \
    P(bool, CreateThread, true)                                                                    \
    P(std::string, LogFileName, "")                                                                \
    P(bool, WriteToLog, false)                                                                     \
    P(bool, AppEvents, true)                                                                       \
    P(bool, FileSyncCheck, true)                                                                   \
    P(bool, CheckTimeStamps, true)

class TDebugOptions : public TPersistent {
public:
    static TDebugOptions& Instance();
    const TPropertyTable& Properties() const override;

// For each row, Name() returns a const reference to fName and SetName takes the value by copy and
// moves it in, e.g. LogFileName() and SetLogFileName().
#define WF_DEBUG_ACCESSORS(Type, Name, Default)                                                    \
    const Type& Name() const {                                                                     \
        return f##Name;                                                                            \
    }                                                                                              \
    void Set##Name(Type value) {                                                                   \
        f##Name = std::move(value);                                                                \
    }
    WF_DEBUG_OPTIONS(WF_DEBUG_ACCESSORS)
#undef WF_DEBUG_ACCESSORS

private:
    WF_DEBUG_OPTIONS(WF_PROP_FIELD)
};

} // namespace wf
