#pragma once
// The copy buffer: classes, members, modules and procedures copied as unit-shaped text with a
// signature line, read back and pasted as new members of another class or module.
#include "engine/model/model_types.h"

#include <memory>
#include <string>
#include <vector>

namespace wf {

class TCodeItem;
class TModuleItem;
class TPascalModuleEditor;
class TStringList;

enum TCopyBufferKind {
    cbkClasses,
    cbkMembers,
    cbkModule,
    cbkProcedures,
    cbkNamespaces,
    cbkEnumValues
};

inline constexpr const char* kCopyBufferUnitName = "_Vlm_Copy_Buffer_";

// The first line of a copy buffer: "//VlmWIN:CLASSCOPY" and its like, with ";Language=<name>"
// after it for a language other than Pascal.
std::string CopyBufferSignature(TCopyBufferKind kind, TSourceLanguageKind language = lanPascal);

class TPascalEntityCopier {
public:
    // `lines` are the lines of the unit the items belong to.
    explicit TPascalEntityCopier(const TStringList& lines) : lines_(lines) {}

    // What a list of items is copied as: a module, classes, procedures or members.
    static TCopyBufferKind KindOf(const std::vector<TCodeItem*>& items);
    // The copy-buffer text of the items, which must all be of one kind. Raises
    // EVlmToolsException for an empty list or items without lines.
    std::string Copy(const std::vector<TCodeItem*>& items) const;

private:
    void AppendLines(const TCodeItem& item, std::vector<std::string>& out) const;
    void AppendRange(int first, int last, std::vector<std::string>& out) const;

    const TStringList& lines_;
};

// A copy buffer read back: its kind and the parsed entities.
struct TPastedEntities {
    TCopyBufferKind Kind = cbkClasses;
    TSourceLanguageKind Language = lanPascal;
    std::unique_ptr<TModuleItem> Module;
    // The text that was parsed, whose lines the items' positions refer to.
    std::vector<std::string> Lines;
};

// Checks the signature ("Cannot paste: copy buffer signature not found.") and the language
// ("Cannot mix source languages in paste operations") and parses the entities.
TPastedEntities ReadCopyBuffer(const std::string& text, TSourceLanguageKind target = lanPascal);

// Pastes a copy buffer: classes and procedures into the module, members into the class `target`
// (their implementations renamed to it). Runs as one edit; answers the number of entities.
int PasteEntities(TPascalModuleEditor& editor, TCodeItem* target, const std::string& text);

} // namespace wf
