/*
 * Adapts the file module cache to the IDE. Event handlers map file names, such as ".bdsproj" to
 * ".dpr" and a form file to its source's extension. They then get, find, invalidate or rename
 * modules, and do nothing once closing_ is set. Opening a project can be deferred by a timer that
 * each new open restarts and Shutdown stops first. Type lookups ask the base cache first, then the
 * loaded packages, which are built lazily and dropped whenever the packages or the provider
 * change.
 */
#include "engine/cache/qor_module_cache.h"

#include "common/text.h"
#include "engine/cache/code_item_model.h"

#include <filesystem>

namespace wf {

namespace {

std::string ReplaceExtension(const std::string& fileName, const std::string& ext) {
    // Only the last extension is swapped: "Proj.bdsproj" becomes "Proj.dpr". A name without an
    // extension gets one appended.
    return std::filesystem::path(fileName).replace_extension(ext).string();
}

} // namespace

TQorModuleCache::TQorModuleCache(ICachePlatform& platform, ICacheEventQueue& queue)
    : TFileModuleCache(platform, queue), resolver_(platform),
      codeItemModel_(std::make_unique<TModCacheCodeItemModel>(*this)) {}

TQorModuleCache::~TQorModuleCache() {
    // Clears the timer and the installed model even when the owner never shut down; a second
    // Shutdown returns at once.
    Shutdown();
}

void TQorModuleCache::Start() {
    // Start runs once, and a cache that was shut down is never started again.
    if (started_ || shutDown_) return;
    SetCodeItemModel(codeItemModel_.get());
    modelInstalled_ = true;
    TFileModuleCache::Start();
}

void TQorModuleCache::Shutdown(bool libraryUnloading) {
    if (shutDown_) return;
    StopProjectOpenTimer();
    TFileModuleCache::Shutdown(libraryUnloading);
    // Only now: the refresh thread asks the model for delegates while it parses.
    if (modelInstalled_ && &wf::CodeItemModel() == codeItemModel_.get()) SetCodeItemModel(nullptr);
    modelInstalled_ = false;
}

std::string TQorModuleCache::ProjectSourceName(const std::string& fileName) {
    if (EndsWithText(fileName, ".bdsproj")) return ReplaceExtension(fileName, ".dpr");
    return fileName;
}

// --- IDE events

void TQorModuleCache::FileOpened(const std::string& fileName) {
    if (closing_ || !LoadEditorFiles()) return;
    // Opening "X.bdsproj" caches "X.dpr".
    GetModule(ProjectSourceName(fileName));
}

void TQorModuleCache::EditorModified(const std::string& fileName) {
    if (closing_) return;
    // When GetModule gives no module, nothing is invalidated.
    if (TModuleInfo* module = GetModule(fileName)) InvalidateAndPrioritise(*module);
}

void TQorModuleCache::EditorClosed(const std::string& fileName, bool hadUnsavedChanges) {
    if (closing_ || !hadUnsavedChanges) return;
    // FindModule, not GetModule: closing a buffer never adds a module. Going stale makes it be
    // read again.
    if (TModuleInfo* module = FindModule(fileName)) SetState(*module, misStale);
}

void TQorModuleCache::ModuleRenamed(const std::string& oldName, const std::string& newName) {
    if (closing_) return;
    std::string from = oldName, to = newName;
    // When either name is a project file, both are mapped to their ".dpr".
    if (EndsWithText(oldName, ".bdsproj") || EndsWithText(newName, ".bdsproj")) {
        from = ProjectSourceName(oldName);
        to = ProjectSourceName(newName);
    } else {
        // A form or project module is renamed by its own file; the cache knows the source.
        std::string source = platform_.SourceEditorFileName(newName);
        // After a rename the source may still be known only by the old name.
        if (source.empty()) source = platform_.SourceEditorFileName(oldName);
        if (!source.empty()) {
            std::string ext = std::filesystem::path(source).extension().string();
            // With a source ending in ".pas", renaming "Unit1.dfm" to "Unit2.dfm" renames the
            // module "Unit1.pas" to "Unit2.pas".
            from = ReplaceExtension(oldName, ext);
            to = ReplaceExtension(newName, ext);
        }
    }
    // With no module under the old name, the rename is ignored.
    if (TModuleInfo* module = FindModule(from)) module->SetModuleName(to);
}

void TQorModuleCache::PackagesChanged() {
    // The next LoadedPackages call rebuilds from the current folders or provider.
    loadedPackages_.reset();
}

void TQorModuleCache::ActiveProjectChanged() {
    if (closing_ || !LoadProjectFiles()) return;
    for (const std::string& file : platform_.ProjectGroupFiles()) GetModule(file);
}

// --- Project open

void TQorModuleCache::StopProjectOpenTimer() {
    if (projectOpenTimer_) queue_.StopTimer(projectOpenTimer_);
    // The id is cleared even when no timer ran, which keeps ProjectOpenTimerActive false.
    projectOpenTimer_ = 0;
}

void TQorModuleCache::ProjectOpened() {
    int delay = platform_.Options().ProjectOpenDelay;
    StopProjectOpenTimer();
    // A delay below one millisecond adds the files at once. Otherwise the restart makes repeated
    // opens within the delay add them once.
    if (delay < 1) {
        AddProjectFiles();
        return;
    }
    projectOpenTimer_ = queue_.StartTimer(std::chrono::milliseconds(delay), [this] {
        // Cleared first, so ProjectOpenTimerActive already answers false while the files are
        // added.
        projectOpenTimer_ = 0;
        AddProjectFiles();
    });
}

void TQorModuleCache::AddProjectFiles() {
    if (closing_) return;
    // GetModule adds only files that can be cached.
    if (LoadEditorFiles())
        for (const std::string& file : platform_.OpenEditorFiles()) GetModule(file);
    if (LoadProjectFiles())
        for (const std::string& file : platform_.ProjectGroupFiles()) GetModule(file);
}

// --- Types

TLoadedPackagesTypeInfo& TQorModuleCache::LoadedPackages() {
    if (!loadedPackages_) {
        // A provider that was set is kept for every rebuild.
        std::shared_ptr<IPackageTypeProvider> provider = packageProvider_;
        if (!provider) {
            std::vector<std::string> folders = platform_.PackageUnitFolders();
            // With no package folders, an empty provider makes package lookups find nothing.
            if (folders.empty())
                provider = std::make_unique<TEmptyPackageTypeProvider>();
            else
                provider = std::make_unique<TFolderPackageTypeProvider>(platform_.Files(),
                                                                        std::move(folders));
        }
        loadedPackages_ = std::make_unique<TLoadedPackagesTypeInfo>(std::move(provider));
    }
    return *loadedPackages_;
}

void TQorModuleCache::SetPackageTypeProvider(std::shared_ptr<IPackageTypeProvider> provider) {
    packageProvider_ = std::move(provider);
    // Dropped so the next use builds from the new provider.
    loadedPackages_.reset();
}

std::vector<std::string> TQorModuleCache::ListTypes(TSourceLanguageKind language,
                                                    TCodeItemKinds kinds) {
    std::vector<std::string> names = TFileModuleCache::ListTypes(language, kinds);
    // Package type names are appended after the cached ones, and only for Pascal.
    if (language == lanPascal && UsePackageInfo())
        for (std::string& n : LoadedPackages().TypeNames(platform_, kinds))
            names.push_back(std::move(n));
    return names;
}

std::string TQorModuleCache::FindModuleOfType(TSourceLanguageKind language,
                                              const std::string& typeName, TCodeItemKinds kinds,
                                              bool fileNameOnly) {
    std::string found = TFileModuleCache::FindModuleOfType(language, typeName, kinds, fileNameOnly);
    // The cache's answer wins; the packages are asked only on a miss with the setting on.
    if (!found.empty() || !UsePackageInfo()) return found;
    found = LoadedPackages().FindTypeFile(platform_, resolver_, language, typeName, kinds);
    // Only the name is kept: "lib/Foo.pas" becomes "Foo.pas".
    if (fileNameOnly && !found.empty()) found = std::filesystem::path(found).filename().string();
    return found;
}

} // namespace wf
