#pragma once
// Surround templates: a prefix and a postfix that wrap the editor selection, kept in a tree of
// named folders in "EmbraceSnippets.xml" (local settings folder, where the shipped file is put on
// first run). Prefix and postfix may use the macros of the surround context.
#include "settings/persistent.h"
#include "settings/stores.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace wf {

class TSettingsFolders;

enum TSurroundTemplateStyle { stsDefault, stsSingleLine, stsMultiLine };
WF_ENUM_NAMES(TSurroundTemplateStyle, "stsDefault", "stsSingleLine", "stsMultiLine");

inline constexpr const char* kEmbraceSnippetsDocType = "embrace_snippets";
inline constexpr const char* kEmbraceSnippetsFileName = "EmbraceSnippets.xml";

// Boolean attribute text: "1", "True", "Yes", "Ja", "T", "-1" are true; "0", "False", "No",
// "Nee", "F" false (without regard to case); anything else gives `defaultValue`.
bool ReadBoolText(std::string_view text, bool defaultValue);

// The language a surround template is for, as its file stores it.
inline constexpr int kAnyTemplateLanguage = 0;
inline constexpr int kPascalTemplateLanguage = 1;
inline constexpr int kCSharpTemplateLanguage = 2;

struct TEmbraceSnippet {
    std::string Name;
    int Language = kAnyTemplateLanguage;
    std::string Prefix;
    std::string Postfix;
    int Indent = 1;
    TSurroundTemplateStyle Style = stsDefault;
    bool WordSelect = true;
    bool SelectEntity = false;
    bool CorrectQuotes = false;
};

struct TEmbraceSnippetNode {
    std::string Name;
    std::vector<std::unique_ptr<TEmbraceSnippetNode>> Nodes;
    std::vector<TEmbraceSnippet> Snippets;
    TEmbraceSnippetNode& AddNode(std::string name);
    // Depth first; null when there is none of that name.
    const TEmbraceSnippet* FindSnippet(const std::string& name) const;
};

class TEmbraceSnippetsStore {
public:
    TEmbraceSnippetNode& Root() { return root_; }
    const TEmbraceSnippetNode& Root() const { return root_; }
    void Clear() { root_ = TEmbraceSnippetNode{}; }

    // A missing file leaves the store empty and answers true.
    bool Load(const std::string& fileName, std::string& error);
    bool LoadFromString(const std::string& text, std::string& error);
    bool Save(const std::string& fileName, std::string& error) const;
    std::string SaveToString() const;
    static std::string FileName(TSettingsFolders& folders);

private:
    TEmbraceSnippetNode root_;
};

// What the surround handler knows about the place it works on. Values are the macros "token",
// "clipboard", "classname", "membername" and, for Pascal, "modulename", "location",
// "visibility", "parameters", "typename", "date", "time".
struct TSurroundTemplateContext {
    std::map<std::string, std::string> Values;
    std::vector<std::string> SelectedLines;
    // Indentation width of one level.
    int BlockIndention = 2;
    bool Pascal = true;
};

class TSurroundWithHandler {
public:
    // Fills the context's macros from the editor state; the date and time when not given.
    static void FillStandardMacros(TSurroundTemplateContext& context);
    // The lines that replace the selection: the expanded prefix, the selection indented by the
    // snippet's indent, the expanded postfix. The single-line style (and the default style on a
    // selection within one line) puts the prefix in front of the selection's first line and the
    // postfix after its last line.
    std::vector<std::string> Apply(const TEmbraceSnippet& snippet,
                                   const TSurroundTemplateContext& context) const;
};

} // namespace wf
