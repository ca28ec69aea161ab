#pragma once
// Code snippets: named pieces of code per language, grouped by snippet type. The product supplies
// predefined snippets; the user adds custom ones and may override the code of predefined ones.
// Each language's snippets live in "<Language>CodeSnippets.xml" in the roaming settings folder;
// only the user's own entries are read back from it.
#include "settings/stores.h"

#include <array>
#include <string>
#include <vector>

namespace wf {

class TSettingsFolders;
class TQorSettingsStore;

enum TCodeSnippetState { cssCustom, cssOverride, cssPredefined };
enum TSnippetLanguage { snlPascal, snlCSharp };

inline constexpr const char* kCodeSnippetsDocType = "Vlm-code-snippets";

// "custom", "override", "predefined"; unknown text reads as predefined.
std::string_view CodeSnippetStateText(TCodeSnippetState state);
TCodeSnippetState CodeSnippetStateFromText(std::string_view text);
// "Pascal", "CSharp".
std::string_view SnippetLanguageName(TSnippetLanguage language);

struct TCodeSnippet {
    std::string Name;
    std::string Code;
    TCodeSnippetState State = cssCustom;
};

class TCodeSnippetType {
public:
    explicit TCodeSnippetType(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    const std::vector<TCodeSnippet>& Snippets() const { return snippets_; }
    // Null when there is none of that name (compared without regard to case).
    TCodeSnippet* Find(const std::string& name);
    const TCodeSnippet* Find(const std::string& name) const;
    // Raises "Unnamed code snippet not allowed" and "A code snippet named "%s" already exists".
    TCodeSnippet& Add(const std::string& name, std::string code, TCodeSnippetState state);
    bool Remove(const std::string& name);

private:
    std::string name_;
    std::vector<TCodeSnippet> snippets_;
};

class TCodeSnippetStore {
public:
    explicit TCodeSnippetStore(TSnippetLanguage language) : language_(language) {}
    TSnippetLanguage Language() const { return language_; }
    // "<Language>CodeSnippets.xml" in `folder` (which ends with a separator).
    std::string FileName(const std::string& folder) const;

    const std::vector<TCodeSnippetType>& Types() const { return types_; }
    TCodeSnippetType* FindType(const std::string& name);
    TCodeSnippetType& AddType(const std::string& name);
    // Raises "Code snippet %s :: %s not found" (type name, snippet name).
    const TCodeSnippet& Find(const std::string& typeName, const std::string& name) const;
    TCodeSnippet& Add(const std::string& typeName, const std::string& name, std::string code,
                      TCodeSnippetState state = cssCustom);
    void Clear() { types_.clear(); }
    // Back to the snippets supplied with the product.
    void ResetDefaults();

    // Applies the user's entries of a file: custom snippets are added, overrides replace the code
    // of the predefined snippet of that name, predefined entries are ignored. A missing file
    // changes nothing. Problems are reported as "Error loading code snippets from <file>" with
    // the reason, and answer false.
    bool Load(const std::string& fileName, const TSettingsReporter& reporter);
    bool LoadFromString(const std::string& text, const std::string& fileName,
                        const TSettingsReporter& reporter);
    // Writes every type and snippet with its state; a store without types writes no file.
    bool Save(const std::string& fileName, std::string& error) const;
    std::string SaveToString() const;

private:
    void Apply(const std::string& typeName, const std::string& name, std::string code,
               TCodeSnippetState state);

    TSnippetLanguage language_;
    std::vector<TCodeSnippetType> types_;
};

// One store per language.
class TCodeSnippetStores {
public:
    TCodeSnippetStores();
    TCodeSnippetStore& ForLanguage(TSnippetLanguage language) {
        return stores_[static_cast<size_t>(language)];
    }
    // Resets each store to its defaults and applies its file from the roaming folder.
    bool LoadAll(TSettingsFolders& folders, const TSettingsReporter& reporter);
    bool SaveAll(TSettingsFolders& folders, std::string& error) const;
    std::string FolderOf(TSettingsFolders& folders) const;

private:
    std::array<TCodeSnippetStore, 2> stores_;
};

// Has the settings store put the stores back to their defaults and apply the user's snippet
// files each time the settings are loaded. The stores must outlive the settings store.
void RegisterSnippetStores(TQorSettingsStore& store, TCodeSnippetStores& stores,
                           TSettingsReporter reporter);

} // namespace wf
