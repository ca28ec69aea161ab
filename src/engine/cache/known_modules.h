#pragma once
// The known modules: the types of every module the cache has seen, kept between sessions in
// the known-modules file, so that type lookups find modules that are not loaded.
#include "engine/cache/cache_types.h"
#include "engine/model/model_types.h"

#include <array>
#include <string>
#include <vector>

namespace wf {

class ICacheFiles;

class TModuleItem;

class TKnownModule {
public:
    TSourceLanguageKind Language = lanPascal;
    std::string FileName;
    bool Disabled = false;
    TCachedTypeList Types;
};
using TKnownModulesList = std::vector<TKnownModule>;

class TKnownModulesCache {
public:
    // Per language index 0-2 (1 is Pascal).
    TKnownModulesList& Modules(TSourceLanguageKind language) { return lists_.at(language); }
    const TKnownModulesList& Modules(TSourceLanguageKind language) const {
        return lists_.at(language);
    }
    // Sorted, compared without regard to case.
    const std::vector<std::string>& PackageModules() const { return packageModules_; }
    void AddPackageModule(const std::string& name);

    TKnownModule* Find(TSourceLanguageKind language, const std::string& fileName);
    // Replaces the module's entry with the top-level types of its model.
    void Update(TSourceLanguageKind language, const std::string& fileName,
                const TModuleItem& model);
    void Clear();

    // Answers false with a reason for a file that is there but cannot be read; a missing file
    // leaves the cache empty and answers true.
    bool Load(ICacheFiles& files, const std::string& fileName, std::string& error);
    bool Save(ICacheFiles& files, const std::string& fileName, std::string& error) const;

private:
    std::array<TKnownModulesList, 3> lists_;
    std::vector<std::string> packageModules_;
};

// The word that names a type kind in the known-modules file ("class", "interface"...); empty
// for kinds that are not kept.
const char* TypeKindWord(TCodeItemKind kind);
// The kind of a word; false for an unknown word.
bool TypeKindOfWord(const std::string& word, TCodeItemKind& kind);

} // namespace wf
