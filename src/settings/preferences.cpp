/*
 * Builds the preferences of one language. The Pascal instance keeps the list defaults; the C#
 * instance resets twenty fields, some to the same value. One static property table serves both.
 */
#include "settings/preferences.h"

namespace wf {

TPreferences::TPreferences(TPreferencesLanguage language, bool unspecifiedInterfaceRoot)
    : language_(language) {
    // Pascal returns early, so only InterfaceRoot can differ from the list: with the flag it
    // becomes irUnspecified instead of irIInterface.
    if (language == TPreferencesLanguage::plPascal) {
        if (unspecifiedInterfaceRoot) fInterfaceRoot = mk::irUnspecified;
        return;
    }
    fAccessVisibility = mk::scStrictPrivate;
    fDefaultReadAccess = 2;
    fDefaultWriteAccess = 2;
    fEventDispatchBinding = mk::bkStatic;
    fEventDispatchPrefix = "Do";
    fEventDispatchVisibility = mk::scStrictProtected;
    fEventhandlerVisibility = mk::scStrictPrivate;
    fInterfacePrefix = "I";
    fPropWriteSnippet = "Ext. Write Code";
    fPropBinding = csmbNonVirtual;
    fPropReadCode = true;
    fPropStateField = true;
    fPropWriteCode = true;
    fStateFieldCase = sfcCamelCase;
    fStateFieldVisibility = mk::scStrictPrivate;
    fFieldParamPrefix = "A";
    fInterfaceRoot = mk::irUnspecified;
    fModifiersOrder = kCSharpModifiersOrder;
    fAutoModuleNameFormat = "%s";
    fShowEmptyParamLists = true;
}

// The static table is built once on the first call and reused by every instance. Its entries come
// from the same list as the fields, in the same order.
const TPropertyTable& TPreferences::Properties() const {
#define WF_PREFS_ENTRY(Type, Name, ...) WF_PROP_TABLE_ENTRY(TPreferences, Type, Name)
    static const TPropertyTable table{WF_PREFERENCES(WF_PREFS_ENTRY)};
#undef WF_PREFS_ENTRY
    return table;
}

} // namespace wf
