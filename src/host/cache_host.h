#pragma once
// Connects the module cache to the host: the host's event loop as the cache's main-thread queue,
// the host's buffers, modules, options and registry as the cache's platform, and the host's
// notifications (files opened, buffers edited and closed, modules renamed, packages, projects)
// as the cache's IDE events. The cache itself (src/engine/cache) knows none of these.
#include "engine/cache/cache_platform.h"
#include "engine/cache/qor_module_cache.h"
#include "host/cache_files_host.h"
#include "host/cache_host_options.h"
#include "ide/host_services.h"
#include "settings/folders.h"
#include "settings/platform.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace wf {

// The host's loop as the cache's queue; idle work never asks to be run again at once.
class TEventLoopCacheQueue : public ICacheEventQueue {
public:
    explicit TEventLoopCacheQueue(IEventLoop& loop) : loop_(loop) {}
    void Post(std::function<void()> message) override { loop_.Post(std::move(message)); }
    TCacheTimerId StartTimer(std::chrono::milliseconds delay,
                             std::function<void()> onTimer) override {
        return loop_.StartOneShotTimer(delay, std::move(onTimer));
    }
    void StopTimer(TCacheTimerId id) override { loop_.StopTimer(id); }
    TCacheTimerId AddIdleHandler(std::function<void()> onIdle) override {
        return loop_.AddIdleHandler([onIdle = std::move(onIdle)] {
            onIdle();
            return false;
        });
    }
    void RemoveIdleHandler(TCacheTimerId id) override { loop_.RemoveIdleHandler(id); }

private:
    IEventLoop& loop_;
};

// Where the cache keeps its things in the registry below the settings key.
std::string CacheRegistryKey();      // "<settings key>\ModuleCache"
std::string CacheExclusionListKey(); // "<settings key>\ExcludedModules"
// The headless host has no IDE key of its own; this one stands in for it.
std::string HostIdeRegistryKey(); // "Software\Vellum\Host\BDS 12"
// "<local app data>/<IDE title without blanks>_known_modules.xml".
std::string KnownModulesFileName(const std::string& localAppDataDir,
                                 const std::string& ideTitle = DefaultIdeTitle());

class THostCachePlatform : public ICachePlatform {
public:
    // `settings` may be null: no registry, no folders, messages to standard error.
    THostCachePlatform(IHostServices& host, ISettingsPlatform* settings,
                       TCacheSettingsSource source = GlobalCacheSettings());

    ICacheFiles& Files() override { return files_; }
    TCacheOptions Options() const override;
    TCacheDebugSwitches DebugSwitches() const override;
    bool IsFileOpen(const std::string& fileName) override { return FindBuffer(fileName); }
    std::optional<TEditorText> EditorText(const std::string& fileName) override;
    int64_t EditorFileAge(const std::string& fileName) override;
    bool WriteEditorText(const std::string& fileName, const std::string& text) override;
    std::string SourceEditorFileName(const std::string& fileName) override;
    std::vector<std::string> OpenEditorFiles() override;
    std::vector<std::string> ProjectGroupFiles() override;
    std::optional<std::string> EnvironmentOption(const std::string& name) const override;
    std::optional<std::string> Variable(const std::string& name) const override;
    std::string IdeRegistryKey() const override { return HostIdeRegistryKey(); }
    std::string BaseDirectory() const override;
    std::optional<std::string> ReadRegistryValue(const std::string& key,
                                                 const std::string& name) override;
    void WriteRegistryValue(const std::string& key, const std::string& name,
                            const std::string& value) override;
    std::vector<std::string> RegistryValueNames(const std::string& key) override;
    void DeleteRegistryValue(const std::string& key, const std::string& name) override;
    bool RegistryKeyExists(const std::string& key) override;
    std::string ExclusionListKey() const override { return CacheExclusionListKey(); }
    std::string KnownModulesFile() const override;
    // The ";"-separated value "PackageUnitFolders" of the cache's registry key.
    std::vector<std::string> PackageUnitFolders() const override;
    void ShowMessage(const std::string& text) override;

    // Writes what the cache changed in the registry to the settings file.
    void FlushRegistry();

    // A buffer changed: its age moves on. Called by the notifications.
    void BufferChanged(const std::string& fileName);
    void BufferRenamed(const std::string& oldName, const std::string& newName);

private:
    IEditBuffer* FindBuffer(const std::string& fileName) const;
    std::string AgeKey(const std::string& fileName) const;

    IHostServices& host_;
    ISettingsPlatform* settings_;
    THostCacheFiles files_;
    TCacheSettingsSource source_;
    // Editor ages by upper-cased file name; a buffer never changed has age -2.
    std::map<std::string, int64_t> ages_;
    int64_t nextAge_ = -3;
    bool registryChanged_ = false;
};

// The host's notifications routed to the cache. Created after the cache started; destroyed
// before it shuts down (that is "clear the notification events").
class THostCacheNotifications {
public:
    THostCacheNotifications(IHostServices& host, TQorModuleCache& cache,
                            THostCachePlatform& platform);
    ~THostCacheNotifications();
    THostCacheNotifications(const THostCacheNotifications&) = delete;
    THostCacheNotifications& operator=(const THostCacheNotifications&) = delete;

    int EditorNotifierCount() const { return static_cast<int>(editors_.size()); }

private:
    class TIdeHook;
    class TEditorHook;
    class TModuleHook;
    void FileNotification(TFileNotification kind, const std::string& fileName);
    void Attach(IEditBuffer& buffer);
    void Detach(IEditBuffer& buffer);

    IHostServices& host_;
    TQorModuleCache& cache_;
    THostCachePlatform& platform_;
    int ideIndex_ = -1;
    struct TAttached {
        IEditBuffer* Buffer;
        int EditorIndex;
        IModule* Module;
        int ModuleIndex;
    };
    std::vector<TAttached> editors_;
};

// Everything of the cache on a host, built and torn down in the right order.
class THostModuleCache {
public:
    THostModuleCache(IHostServices& host, ISettingsPlatform* settings,
                     TCacheSettingsSource source = GlobalCacheSettings());
    ~THostModuleCache();

    TQorModuleCache& Cache() { return cache_; }
    THostCachePlatform& Platform() { return platform_; }
    // Stops the cache's work (see TModuleCache::Shutdown); the destructor does it too.
    void Shutdown(bool libraryUnloading = false);

private:
    TEventLoopCacheQueue queue_;
    THostCachePlatform platform_;
    TQorModuleCache cache_;
    std::unique_ptr<THostCacheNotifications> notifications_;
};

} // namespace wf
