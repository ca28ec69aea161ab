#pragma once
// What the module cache needs from its surroundings. The cache lives in the engine and never
// sees the host or the settings; an adapter of the host implements these interfaces (see
// host/cache_host.h), and tests give their own.
#include "engine/cache/cache_files.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wf {

using TCacheTimerId = uint64_t;

// The main thread's queue: posted messages (in posting order), one-shot timers and idle work.
// Post may be called from any thread; everything else, and every callback, runs on the main
// thread.
class ICacheEventQueue {
public:
    virtual ~ICacheEventQueue() = default;
    virtual void Post(std::function<void()> message) = 0;
    virtual TCacheTimerId StartTimer(std::chrono::milliseconds delay,
                                     std::function<void()> onTimer) = 0;
    // Stopping an unknown or finished timer does nothing.
    virtual void StopTimer(TCacheTimerId id) = 0;
    // Runs `onIdle` whenever the main thread has nothing else to do.
    virtual TCacheTimerId AddIdleHandler(std::function<void()> onIdle) = 0;
    virtual void RemoveIdleHandler(TCacheTimerId id) = 0;
};

// The user's settings the cache follows; read when needed, so changes take effect at once.
struct TCacheOptions {
    int ModifiedSyncDelay = 2500; // ms, kept between 10 and 10000
    int ProjectOpenDelay = 1000;  // ms; below 1 adds the project's files at once
    bool LoadEditorFiles = true;
    bool LoadProjectFiles = false;
    bool PersistentModuleInfo = true;
    bool UsePackageInfo = true;
};

// Switches of the background machinery (the debug options).
struct TCacheDebugSwitches {
    bool BkGndParsing = true;
    bool CreateThread = true;
    bool AppEvents = true;
    bool FileSyncCheck = true;
    bool CheckTimeStamps = true;
};

// Text of an open editor buffer with its age (see ICachePlatform::EditorFileAge).
struct TEditorText {
    std::string Text;
    int64_t Age = -1;
};

// The IDE and the machine, as the cache sees them. Main thread only. Every operation but Files
// has a harmless default (nothing open, no options, no registry), so a platform overrides only
// what it has.
class ICachePlatform {
public:
    virtual ~ICachePlatform() = default;

    // The disk; the one operation without a default, because the cache cannot work without it.
    // The object it answers must outlive the cache and may be used from any thread.
    virtual ICacheFiles& Files() = 0;

    virtual TCacheOptions Options() const { return {}; }
    virtual TCacheDebugSwitches DebugSwitches() const { return {}; }

    // --- Editor buffers
    virtual bool IsFileOpen(const std::string& fileName) { return false; }
    // The text of the file's open buffer, none when it is not open.
    virtual std::optional<TEditorText> EditorText(const std::string& fileName) {
        return std::nullopt;
    }
    // A value that changes whenever the buffer changes; -1 when the file is not open. It must
    // never equal a file's age on disk (editor ages are below -1).
    virtual int64_t EditorFileAge(const std::string& fileName) { return -1; }
    virtual bool WriteEditorText(const std::string& fileName, const std::string& text) {
        return false;
    }
    // The file name of the source editor of the module that holds `fileName` (the ".pas" of a
    // form, say); empty when the file is not open.
    virtual std::string SourceEditorFileName(const std::string& fileName) { return {}; }
    virtual std::vector<std::string> OpenEditorFiles() { return {}; }
    // Every module file of every project of the project group.
    virtual std::vector<std::string> ProjectGroupFiles() { return {}; }
    // Whether a window holds the mouse (a drag in progress): results wait then.
    virtual bool MouseCaptured() { return false; }
    // Shows or hides the busy cursor around long work on the main thread.
    virtual void SetBusyCursor(bool busy) {}

    // --- Paths and variables
    // Environment options of the IDE ("LibraryPath", "BrowsingPath"); none when unknown.
    virtual std::optional<std::string> EnvironmentOption(const std::string& name) const {
        return std::nullopt;
    }
    // An IDE or environment variable as written in "$(NAME)"; none when it has no value.
    virtual std::optional<std::string> Variable(const std::string& name) const {
        return std::nullopt;
    }
    // The IDE's own registry key ("...\BDS\12.0"), below which "RootDir" and "Library\Win32"
    // live.
    virtual std::string IdeRegistryKey() const { return {}; }
    // The folder relative library paths are resolved against.
    virtual std::string BaseDirectory() const { return {}; }

    // --- Registry (current user) and files
    virtual std::optional<std::string> ReadRegistryValue(const std::string& key,
                                                         const std::string& name) {
        return std::nullopt;
    }
    virtual void WriteRegistryValue(const std::string& key, const std::string& name,
                                    const std::string& value) {}
    virtual std::vector<std::string> RegistryValueNames(const std::string& key) { return {}; }
    virtual void DeleteRegistryValue(const std::string& key, const std::string& name) {}
    virtual bool RegistryKeyExists(const std::string& key) { return false; }
    // Where the exclusion list is kept.
    virtual std::string ExclusionListKey() const { return {}; }
    // The known-modules file; empty disables it.
    virtual std::string KnownModulesFile() const { return {}; }
    // Folders of unit sources that stand for the IDE's loaded packages (see
    // TFolderPackageTypeProvider); empty when the user configured none.
    virtual std::vector<std::string> PackageUnitFolders() const { return {}; }
    // Reports a problem to the user (a message box in the IDE, standard error in the tool).
    virtual void ShowMessage(const std::string& text) {}
};

} // namespace wf
