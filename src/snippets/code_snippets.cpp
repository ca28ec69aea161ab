/*
 * Keeps the code snippets of one language in named types and stores them as XML, one file per
 * language. A store starts from the shipped snippets through ResetDefaults; Load then applies each
 * file entry on top through Apply, where "predefined" entries are ignored, "override" entries
 * replace a shipped snippet's code, and "custom" entries are added. Type and snippet names are
 * compared ignoring case. TCodeSnippetStores pairs a Pascal and a C# store kept in the application
 * data folder, and RegisterSnippetStores reloads both when the settings are reset.
 */
#include "snippets/code_snippets.h"

#include "settings/settings_store.h"

#include "common/exceptions.h"
#include "common/format.h"
#include "common/text.h"
#include "common/text_loading.h"
#include "settings/code_text_encoding.h"
#include "settings/folders.h"
#include "settings/xml_document.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace wf {

namespace {
// The position of each text is the TCodeSnippetState value it stands for; both conversions below
// depend on this order.
constexpr std::string_view kStateTexts[] = {"custom", "override", "predefined"};

// The snippets supplied with the product: the property access bodies that the member editors
// name in the preferences ("Read Code", "Write Code", "Ext. Write Code").
struct TShippedSnippet {
    const char* Type;
    const char* Name;
    const char* Code;
};
// Multi-line bodies break lines with CR LF.
constexpr TShippedSnippet kPascalSnippets[] = {
    {"Property Access", "Read Code", "Result := <!StateField!>;"},
    {"Property Access", "Write Code", "<!StateField!> := <!WriteParam!>;"},
    {"Property Access", "Ext. Write Code",
     "if <!StateField!> <> <!WriteParam!> then\r\nbegin\r\n  <!StateField!> := "
     "<!WriteParam!>;\r\nend;"},
};
constexpr TShippedSnippet kCSharpSnippets[] = {
    {"Property Access", "Read Code", "return <!StateField!>;"},
    {"Property Access", "Write Code", "<!StateField!> = value;"},
    {"Property Access", "Ext. Write Code",
     "if (<!StateField!> != value)\r\n{\r\n  <!StateField!> = value;\r\n}"},
};
} // namespace

std::string_view CodeSnippetStateText(TCodeSnippetState state) {
    return kStateTexts[static_cast<size_t>(state)];
}

TCodeSnippetState CodeSnippetStateFromText(std::string_view text) {
    for (size_t i = 0; i < std::size(kStateTexts); ++i)
        if (SameText(text, kStateTexts[i])) return static_cast<TCodeSnippetState>(i);
    // Unknown or missing text counts as predefined, and Apply ignores predefined entries, so such
    // a file entry is dropped without a message.
    return cssPredefined;
}

std::string_view SnippetLanguageName(TSnippetLanguage language) {
    // Every language other than snlCSharp is named "Pascal".
    return language == snlCSharp ? "CSharp" : "Pascal";
}

// --- TCodeSnippetType

TCodeSnippet* TCodeSnippetType::Find(const std::string& name) {
    // The first match ignoring case: "read code" finds "Read Code".
    auto it = std::find_if(snippets_.begin(), snippets_.end(),
                           [&](const TCodeSnippet& s) { return SameText(s.Name, name); });
    return it == snippets_.end() ? nullptr : &*it;
}

const TCodeSnippet* TCodeSnippetType::Find(const std::string& name) const {
    return const_cast<TCodeSnippetType*>(this)->Find(name);
}

TCodeSnippet& TCodeSnippetType::Add(const std::string& name, std::string code,
                                    TCodeSnippetState state) {
    // A name of blanks only is rejected, and so is a duplicate ignoring case: adding "READ CODE"
    // beside "Read Code" throws.
    if (TrimView(name).empty()) throw EVlmToolsException("Unnamed code snippet not allowed");
    if (Find(name))
        throw EVlmToolsException(Format("A code snippet named \"%s\" already exists", name));
    snippets_.push_back(TCodeSnippet{name, std::move(code), state});
    return snippets_.back();
}

bool TCodeSnippetType::Remove(const std::string& name) {
    // Every snippet whose name matches ignoring case is removed; the answer tells whether any was.
    return std::erase_if(snippets_, [&](const TCodeSnippet& s) { return SameText(s.Name, name); }) >
           0;
}

// --- TCodeSnippetStore

std::string TCodeSnippetStore::FileName(const std::string& folder) const {
    // No separator is inserted, so `folder` must end with one: "D:\Data\" gives
    // "D:\Data\CSharpCodeSnippets.xml".
    return folder + std::string(SnippetLanguageName(language_)) + "CodeSnippets.xml";
}

TCodeSnippetType* TCodeSnippetStore::FindType(const std::string& name) {
    auto it = std::find_if(types_.begin(), types_.end(),
                           [&](const TCodeSnippetType& t) { return SameText(t.Name(), name); });
    return it == types_.end() ? nullptr : &*it;
}

TCodeSnippetType& TCodeSnippetStore::AddType(const std::string& name) {
    // An existing type is reused, so no two types share a name ignoring case.
    if (TCodeSnippetType* type = FindType(name)) return *type;
    types_.emplace_back(name);
    return types_.back();
}

const TCodeSnippet& TCodeSnippetStore::Find(const std::string& typeName,
                                            const std::string& name) const {
    // Throws instead of answering null when either the type or the snippet is missing.
    TCodeSnippetType* type = const_cast<TCodeSnippetStore*>(this)->FindType(typeName);
    const TCodeSnippet* snippet = type ? type->Find(name) : nullptr;
    if (!snippet)
        throw EVlmToolsException(Format("Code snippet %s :: %s not found", typeName, name));
    return *snippet;
}

TCodeSnippet& TCodeSnippetStore::Add(const std::string& typeName, const std::string& name,
                                     std::string code, TCodeSnippetState state) {
    // Creates the type on demand; exceptions for blank or duplicate names come from
    // TCodeSnippetType::Add.
    return AddType(typeName).Add(name, std::move(code), state);
}

void TCodeSnippetStore::ResetDefaults() {
    // Custom snippets and overrides are discarded too; only the shipped set remains.
    types_.clear();
    auto install = [&](const auto& shipped) {
        for (const auto& s : shipped) Add(s.Type, s.Name, s.Code, cssPredefined);
    };
    if (language_ == snlCSharp)
        install(kCSharpSnippets);
    else
        install(kPascalSnippets);
}

void TCodeSnippetStore::Apply(const std::string& typeName, const std::string& name,
                              std::string code, TCodeSnippetState state) {
    if (state == cssPredefined) return; // the product's own: the shipped version wins
    if (state == cssOverride) {
        TCodeSnippetType* type = FindType(typeName);
        TCodeSnippet* predefined = type ? type->Find(name) : nullptr;
        // A custom snippet of that name also counts as missing here. The entry then becomes
        // custom, and Add throws on the duplicate name, which Load reports.
        if (predefined && predefined->State != cssCustom) {
            predefined->Code = std::move(code);
            predefined->State = cssOverride;
            return;
        }
        // The predefined snippet is gone: keep the user's code as a snippet of their own.
        state = cssCustom;
    }
    Add(typeName, name, std::move(code), state);
}

bool TCodeSnippetStore::Load(const std::string& fileName, const TSettingsReporter& reporter) {
    std::error_code ec;
    // A missing file counts as success and leaves the store as it was; an error while checking
    // also counts as missing.
    if (!std::filesystem::exists(fileName, ec)) return true;
    std::ifstream in(fileName, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return LoadFromString(bytes.str(), fileName, reporter);
}

bool TCodeSnippetStore::LoadFromString(const std::string& text, const std::string& fileName,
                                       const TSettingsReporter& reporter) {
    // The reporter is optional; the failure is still answered as false.
    auto fail = [&](const std::string& reason) {
        if (reporter)
            reporter(Format("Error loading code snippets from %s\r\n%s", fileName, reason));
        return false;
    };
    TXMLDocument doc;
    std::string error;
    if (!doc.LoadFromString(text, error)) return fail(error);
    // Here the document type must match exactly and the root must be "code-snippets"; the root's
    // "language" attribute is not checked.
    if (doc.DocTypeName() != kCodeSnippetsDocType || doc.Name() != "code-snippets")
        return fail(Format("Invalid Custom Code Snippet Definitions in file %s", fileName));
    bool ok = true;
    for (int t = 0; t < doc.ChildCount(); ++t) {
        const TXMLElement& typeElement = doc.Child(t);
        // Unknown elements and types with a blank name are skipped without a report.
        if (typeElement.Name() != "snippet-type") continue;
        std::string typeName = typeElement.AttributeOr("name", "");
        if (TrimView(typeName).empty()) continue;
        for (int s = 0; s < typeElement.ChildCount(); ++s) {
            const TXMLElement& e = typeElement.Child(s);
            if (e.Name() != "code-snippet") continue;
            try {
                // The code attribute is decoded with DecodeCodeText, the inverse of the
                // EncodeCodeText used when saving.
                Apply(typeName, e.AttributeOr("name", ""),
                      DecodeCodeText(e.AttributeOr("code", "")),
                      CodeSnippetStateFromText(e.AttributeOr("state", "")));
            } catch (const EVlmToolsException& ex) {
                // The store keeps every entry applied before and after the failing one.
                ok = fail(ex.what()); // one bad entry does not cost the others
            }
        }
    }
    return ok;
}

std::string TCodeSnippetStore::SaveToString() const {
    // Every snippet is written, predefined ones included, with its state.
    TXMLDocument doc("code-snippets");
    doc.SetDocType(kCodeSnippetsDocType);
    doc.SetAttribute("language", std::string(SnippetLanguageName(language_)));
    for (const auto& type : types_) {
        TXMLElement& t = doc.AddChild("snippet-type");
        t.SetAttribute("name", type.Name());
        for (const auto& snippet : type.Snippets()) {
            TXMLElement& s = t.AddChild("code-snippet");
            s.SetAttribute("name", snippet.Name);
            s.SetAttribute("code", EncodeCodeText(snippet.Code));
            s.SetAttribute("state", std::string(CodeSnippetStateText(snippet.State)));
        }
    }
    return doc.SaveToString();
}

bool TCodeSnippetStore::Save(const std::string& fileName, std::string& error) const {
    // An empty store writes nothing, so an existing file is left untouched.
    if (types_.empty()) return true;
    return WriteFileAtomic(fileName, SaveToString(), error, {.RemoveLeftovers = true});
}

// --- TCodeSnippetStores

TCodeSnippetStores::TCodeSnippetStores()
    : stores_{TCodeSnippetStore(snlPascal), TCodeSnippetStore(snlCSharp)} {
    // Both stores hold the shipped snippets before any file is read.
    for (auto& s : stores_) s.ResetDefaults();
}

std::string TCodeSnippetStores::FolderOf(TSettingsFolders& folders) const {
    return folders.AppDataDir();
}

bool TCodeSnippetStores::LoadAll(TSettingsFolders& folders, const TSettingsReporter& reporter) {
    bool ok = true;
    for (auto& s : stores_) {
        // Each store is reset before its load so a reload does not duplicate entries; the order of
        // `&& ok` makes every store load even after one fails.
        s.ResetDefaults();
        ok = s.Load(s.FileName(FolderOf(folders)), reporter) && ok;
    }
    return ok;
}

bool TCodeSnippetStores::SaveAll(TSettingsFolders& folders, std::string& error) const {
    std::string folder = const_cast<TCodeSnippetStores*>(this)->FolderOf(folders);
    // Stops at the first store that fails, leaving later stores unsaved and `error` holding that
    // store's reason.
    for (const auto& s : stores_)
        if (!s.Save(s.FileName(folder), error)) return false;
    return true;
}

void RegisterSnippetStores(TQorSettingsStore& store, TCodeSnippetStores& stores,
                           TSettingsReporter reporter) {
    // The handler keeps references to `store` and `stores`, so both must outlive it. The result of
    // LoadAll is dropped, so load problems reach the user only through `reporter`.
    store.AddResetHandler([&store, &stores, reporter = std::move(reporter)] {
        stores.LoadAll(store.Folders(), reporter);
    });
}

} // namespace wf
