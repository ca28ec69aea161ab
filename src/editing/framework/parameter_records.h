#pragma once
// Parameter records that dialogs hand to editor commands, each with its kind number.
#include "engine/model/model_types.h"

#include <map>
#include <string>

namespace wf {

enum TMemberRenameScope { mrsNone, mrsClass, mrsModule };

inline constexpr int kParamWizardDataKind = 900;
inline constexpr int kRenameScopeDataKind = 901;
inline constexpr int kPastePrototypeSettingsKind = 903;

struct TParamWizardData {
    static constexpr int Kind = kParamWizardDataKind;
    // Old parameter name to new name.
    std::map<std::string, std::string> Renames;
    bool Flag1 = false;
    bool Flag2 = false;
};

struct TRenameScopeData {
    static constexpr int Kind = kRenameScopeDataKind;
    std::string BaseClass;
    std::string FormerName;
    std::string NewName;
    bool IncludeProlog = false;
    bool PlainText = false;
    TCodeItemKind MemberKind = ckNone;
    TMemberRenameScope RenameScope = mrsNone;
};

// The choices of "Paste Prototype".
struct TPastePrototypeSettings {
    static constexpr int Kind = kPastePrototypeSettingsKind;
    bool RedefineVisibility = false;
    bool ClearMethodImplementation = false;
    bool InsertInheritedCalls = false;
    bool MakePropertiesOverride = false;
};

} // namespace wf
