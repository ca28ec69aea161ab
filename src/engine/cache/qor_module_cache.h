#pragma once
// The module cache of the IDE: follows the IDE's events (files opened, buffers edited, closed
// and renamed, projects opened), loads the editor and project files, and answers type lookups
// from the loaded packages when the cached and the known modules know nothing.
#include "engine/cache/file_module_cache.h"
#include "engine/cache/lib_path_resolver.h"
#include "engine/cache/loaded_packages.h"

#include <memory>
#include <string>

namespace wf {

class TModCacheCodeItemModel;

class TQorModuleCache : public TFileModuleCache {
public:
    TQorModuleCache(ICachePlatform& platform, ICacheEventQueue& queue);
    ~TQorModuleCache() override;

    // Also installs the cache's code item model; Shutdown removes it.
    void Start() override;
    void Shutdown(bool libraryUnloading = false) override;

    // --- Settings (read from the platform each time)
    bool LoadEditorFiles() const { return platform_.Options().LoadEditorFiles; }
    bool LoadProjectFiles() const { return platform_.Options().LoadProjectFiles; }
    bool UsePackageInfo() const { return platform_.Options().UsePackageInfo; }

    // --- IDE events, as the host's notifications deliver them
    void FileOpened(const std::string& fileName);
    void EditorModified(const std::string& fileName);
    // An editor went away; with unsaved changes its module is read again from disk.
    void EditorClosed(const std::string& fileName, bool hadUnsavedChanges);
    void ModuleRenamed(const std::string& oldName, const std::string& newName);
    void PackagesChanged();
    void ActiveProjectChanged();

    // --- Project open
    void ProjectOpened() override;
    // Adds the open editors' files and the project group's files, as the settings ask.
    void AddProjectFiles();
    bool ProjectOpenTimerActive() const { return projectOpenTimer_ != 0; }

    // --- Types
    std::vector<std::string> ListTypes(TSourceLanguageKind language, TCodeItemKinds kinds) override;
    std::string FindModuleOfType(TSourceLanguageKind language, const std::string& typeName,
                                 TCodeItemKinds kinds, bool fileNameOnly = false) override;
    TIDELibPathResolver& Resolver() { return resolver_; }
    // Created on first use from the platform's package folders, unless a provider was set.
    TLoadedPackagesTypeInfo& LoadedPackages();
    void SetPackageTypeProvider(std::shared_ptr<IPackageTypeProvider> provider);
    TModCacheCodeItemModel& CodeItemModel() { return *codeItemModel_; }

    // ".bdsproj" names stand for their ".dpr".
    static std::string ProjectSourceName(const std::string& fileName);

private:
    void StopProjectOpenTimer();

    TCacheTimerId projectOpenTimer_ = 0;
    std::unique_ptr<TLoadedPackagesTypeInfo> loadedPackages_;
    std::shared_ptr<IPackageTypeProvider> packageProvider_;
    TIDELibPathResolver resolver_;
    std::unique_ptr<TModCacheCodeItemModel> codeItemModel_;
    bool modelInstalled_ = false;
};

} // namespace wf
