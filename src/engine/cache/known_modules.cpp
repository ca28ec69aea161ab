/*
 * Keeps, per language, the known modules with their top-level types, and reads and writes them as
 * XML: a modulecache root holds a modules node whose module children carry name, language,
 * disabled and a types child, and whose pkgmodule children name package modules. Type kinds map to
 * element names through one table used in both directions, so a kind missing from it is neither
 * kept by Update nor read back by Load. Load clears everything first, so what it reads replaces
 * the current contents rather than merging with them.
 */
#include "engine/cache/known_modules.h"

#include "common/text.h"
#include "engine/cache/cache_files.h"
#include "engine/model/module_item.h"
#include "engine/model/type_items.h"

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>

namespace wf {

namespace {

struct TKindWord {
    TCodeItemKind Kind;
    const char* Word;
};
// Each kind is written as this word, and TypeKindOfWord compares with ==, so element names in the
// file must match these words exactly, including case.
constexpr TKindWord kKindWords[] = {
    {ckClass, "class"},
    {ckInterface, "interface"},
    {ckRecord, "record"},
    {ckObject, "object"},
    {ckDispInterface, "dispinterface"},
    {ckHelper, "classhelper"},
    {ckRecordHelper, "recordhelper"},
    {ckDelegate, "delegate"},
    {ckFunctionPointer, "functionpointer"},
    {ckMethodReference, "methodreference"},
    {ckEnum, "enum"},
    {ckUnhandledType, "type"},
};

// Languages other than Pascal and C# are written as "undefined", which LanguageOfWord reads back
// as lanUndefined.
const char* LanguageWord(TSourceLanguageKind language) {
    switch (language) {
    case lanPascal: return "pascal";
    case lanCSharp: return "csharp";
    default: return "undefined";
    }
}

// Case-insensitive; any other word, including an empty or missing attribute, gives lanUndefined.
TSourceLanguageKind LanguageOfWord(const std::string& word) {
    if (SameText(word, "pascal")) return lanPascal;
    if (SameText(word, "csharp")) return lanCSharp;
    return lanUndefined;
}

} // namespace

// Linear search of the table; the empty string returned for other kinds is what Update tests to
// leave those types out.
const char* TypeKindWord(TCodeItemKind kind) {
    for (const TKindWord& k : kKindWords)
        if (k.Kind == kind) return k.Word;
    return "";
}

bool TypeKindOfWord(const std::string& word, TCodeItemKind& kind) {
    for (const TKindWord& k : kKindWords)
        if (word == k.Word) {
            kind = k.Kind;
            return true;
        }
    return false;
}

void TKnownModulesCache::AddPackageModule(const std::string& name) {
    // Binary search with case-insensitive ordering keeps packageModules_ sorted; a name equal to a
    // stored one apart from case is not inserted, so adding "vcl.Forms" after "Vcl.Forms" leaves a
    // single entry.
    auto less = [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; };
    auto it = std::lower_bound(packageModules_.begin(), packageModules_.end(), name, less);
    if (it == packageModules_.end() || !SameText(*it, name)) packageModules_.insert(it, name);
}

TKnownModule* TKnownModulesCache::Find(TSourceLanguageKind language, const std::string& fileName) {
    // Linear scan by case-insensitive file name; the returned pointer is into the vector, so a
    // later push_back to the same list can invalidate it.
    for (TKnownModule& m : Modules(language))
        if (SameText(m.FileName, fileName)) return &m;
    return nullptr;
}

void TKnownModulesCache::Update(TSourceLanguageKind language, const std::string& fileName,
                                const TModuleItem& model) {
    TKnownModule* entry = Find(language, fileName);
    if (!entry) {
        // A new entry starts enabled with no types; back() is read after the push so the pointer
        // refers to the stored element, not a temporary.
        Modules(language).push_back(TKnownModule{language, fileName, false, {}});
        entry = &Modules(language).back();
    }
    // Types are replaced, not merged: only types without an enclosing type and with a kind word
    // are kept, and Disabled is left as it was.
    entry->Types.clear();
    for (const TTypeItem* type : model.Types())
        if (!type->EnclosingType() && *TypeKindWord(type->Kind()))
            entry->Types.push_back(CachedTypeOf(*type));
}

void TKnownModulesCache::Clear() {
    for (auto& list : lists_) list.clear();
    packageModules_.clear();
}

bool TKnownModulesCache::Load(ICacheFiles& files, const std::string& fileName, std::string& error) {
    Clear();
    // A missing file is not an error; the cache simply stays empty after Clear.
    if (!files.Exists(fileName)) return true;
    std::string bytes;
    if (!files.ReadBytes(fileName, bytes, error)) return false;
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size());
    if (!parsed) {
        error = parsed.description();
        return false;
    }
    // If either element is absent pugixml yields an empty node, so the loop sees no children and
    // Load succeeds with nothing loaded.
    pugi::xml_node modules = doc.child("modulecache").child("modules");
    for (pugi::xml_node node : modules.children()) {
        std::string element = node.name();
        if (element == "pkgmodule") {
            // Only package modules not marked disabled are kept.
            if (!node.attribute("disabled").as_bool())
                AddPackageModule(node.attribute("name").value());
            continue;
        }
        if (element != "module") continue;
        TKnownModule m;
        m.Language = LanguageOfWord(node.attribute("language").value());
        m.FileName = node.attribute("name").value();
        m.Disabled = node.attribute("disabled").as_bool();
        // An entry without a name is skipped; type elements with unknown names are skipped below.
        if (m.FileName.empty()) continue;
        for (pugi::xml_node t : node.child("types").children()) {
            TCachedTypeItem type;
            if (!TypeKindOfWord(t.name(), type.Kind)) continue;
            type.Name = t.attribute("name").value();
            type.Interfaces = t.attribute("interfaces").value();
            type.Ancestor = t.attribute("ancestor").value();
            m.Types.push_back(std::move(type));
        }
        // The entry goes to the list of the language as read, so an unrecognised language word
        // puts it in the lanUndefined list.
        Modules(m.Language).push_back(std::move(m));
    }
    return true;
}

bool TKnownModulesCache::Save(ICacheFiles& files, const std::string& fileName,
                              std::string& error) const {
    pugi::xml_document doc;
    pugi::xml_node modules = doc.append_child("modulecache").append_child("modules");
    for (const TKnownModulesList& list : lists_)
        for (const TKnownModule& m : list) {
            // An enabled entry with no types is written only while its file still exists, so such
            // entries for deleted files drop out at save.
            if (m.Types.empty() && !m.Disabled && !files.Exists(m.FileName)) continue;
            pugi::xml_node node = modules.append_child("module");
            node.append_attribute("name") = m.FileName.c_str();
            node.append_attribute("language") = LanguageWord(m.Language);
            // A disabled module is written with name, language and the flag but no types child.
            if (m.Disabled) {
                node.append_attribute("disabled") = "true";
                continue;
            }
            pugi::xml_node types = node.append_child("types");
            for (const TCachedTypeItem& t : m.Types) {
                pugi::xml_node tn = types.append_child(TypeKindWord(t.Kind));
                tn.append_attribute("name") = t.Name.c_str();
                // Interfaces is written only when non-empty while ancestor is always written,
                // possibly empty; Load reads a missing attribute as an empty string either way.
                if (!t.Interfaces.empty()) tn.append_attribute("interfaces") = t.Interfaces.c_str();
                tn.append_attribute("ancestor") = t.Ancestor.c_str();
            }
        }
    for (const std::string& p : packageModules_) {
        pugi::xml_node node = modules.append_child("pkgmodule");
        node.append_attribute("name") = p.c_str();
        node.append_attribute("disabled") = "false";
    }
    std::ostringstream xml;
    doc.save(xml, "  ");
    std::string reason;
    // The writer's own reason is not passed on; the caller's error names only the file.
    if (!files.WriteBytes(fileName, xml.str(), reason)) {
        error = "Cannot write " + fileName;
        return false;
    }
    return true;
}

} // namespace wf
