#pragma once
// The cache of modules read from files: keys, the exclusion list, file ages and the file-sync
// check, and the known modules kept between sessions.
#include "engine/cache/known_modules.h"
#include "engine/cache/module_cache.h"

#include <string>
#include <vector>

namespace wf {

// The file-sync check looks at one module per short interval, then rests.
inline constexpr std::chrono::milliseconds kFileSyncRest{60000};
inline constexpr std::chrono::milliseconds kFileSyncStep{100};

class TFileModuleCache : public TModuleCache {
public:
    TFileModuleCache(ICachePlatform& platform, ICacheEventQueue& queue);
    ~TFileModuleCache() override;

    void Start() override;
    void Shutdown(bool libraryUnloading = false) override;
    void Reset() override;

    TModuleInfo* GetModule(const std::string& fileName) override;
    bool CanCacheFile(const std::string& fileName) override;
    std::string FileText(const std::string& fileName) override;
    bool EditorTextOf(const TModuleInfo& module, TEditorText& text) override;
    int64_t EditorFileAge(const std::string& fileName) override;
    bool IsFileOpen(const std::string& fileName) override;
    bool WriteEditorText(const std::string& fileName, const std::string& text) override;
    TSourceText TakeSourceText(TModuleInfo& module) override;
    void CheckFileAges() override;
    // The file-age check of one module: a module whose text was taken is made stale when its
    // file (or buffer) changed since.
    void CheckFileAge(TModuleInfo& module);

    std::vector<std::string> ListTypes(TSourceLanguageKind language, TCodeItemKinds kinds) override;
    void TypeLocations(const std::string& name, TTypeLocationMode mode,
                       TSourceLanguageKind language, TCodeItemKinds kinds,
                       TTypeLocationList& list) override;
    std::string FindModuleOfType(TSourceLanguageKind language, const std::string& typeName,
                                 TCodeItemKinds kinds, bool fileNameOnly = false) override;

    // --- Exclusion list: files never cached, by full name or by file name alone. Changes are
    // saved at shutdown (or at once by SaveExclusionList).
    std::vector<std::string>& Exclusions() { return exclusions_; }
    bool IsExcluded(const std::string& fileName) const;
    void LoadExclusionList();
    void SaveExclusionList();

    // --- Known modules
    TKnownModulesCache& KnownModules() { return knownModules_; }
    bool PersistModuleInfo() const { return persistModuleInfo_; }
    // Brings the entries of every current module up to date and writes the file.
    bool SaveKnownModules(std::string& error);
    bool Closing() const { return closing_; }

    // --- File-sync check, exposed for tests: runs one step as the timer would.
    void FileSyncStep();

protected:
    void StartFileSyncTimer(std::chrono::milliseconds delay);
    // True when the known module's file is loaded in the cache (its live model wins).
    bool IsCached(const std::string& fileName) const { return FindModule(fileName) != nullptr; }

    int32_t keyCounter_ = 0;
    std::vector<std::string> exclusions_;
    std::vector<std::string> storedExclusions_; // as last loaded or saved
    TCacheTimerId fileSyncTimer_ = 0;
    int fileSyncIndex_ = -1; // -1: start again from the end
    bool persistModuleInfo_ = false;
    bool closing_ = false;
    TKnownModulesCache knownModules_;
};

} // namespace wf
