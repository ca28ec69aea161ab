/*
 * Copies the cache-related settings from the option objects into the cache's plain structs, and
 * wraps those copies as functions that the platform calls on demand. The global source looks up
 * the shared instances on every call, while CacheSettingsOf captures the given objects by
 * reference.
 */
#include "host/cache_host_options.h"

#include "settings/debug_options.h"
#include "settings/rook_options.h"

namespace wf {

TCacheOptions CacheOptionsOf(const TRookOptions& options) {
    TCacheOptions o;
    o.ModifiedSyncDelay = options.ModifiedSyncDelay();
    o.ProjectOpenDelay = options.ProjectOpenDelay();
    o.LoadEditorFiles = options.LoadEditorFiles();
    o.LoadProjectFiles = options.LoadProjectFiles();
    o.PersistentModuleInfo = options.PersistentModuleInfo();
    o.UsePackageInfo = options.UsePackageInfo();
    return o;
}

TCacheDebugSwitches CacheSwitchesOf(const TDebugOptions& debug) {
    TCacheDebugSwitches s;
    s.BkGndParsing = debug.BkGndParsing();
    s.CreateThread = debug.CreateThread();
    s.AppEvents = debug.AppEvents();
    s.FileSyncCheck = debug.FileSyncCheck();
    s.CheckTimeStamps = debug.CheckTimeStamps();
    return s;
}

TCacheSettingsSource GlobalCacheSettings() {
    // Instance is looked up inside each call rather than once here.
    return {[] { return CacheOptionsOf(TRookOptions::Instance()); },
            [] { return CacheSwitchesOf(TDebugOptions::Instance()); }};
}

TCacheSettingsSource CacheSettingsOf(const TRookOptions& options, const TDebugOptions& debug) {
    // Captured by reference, so later changes to the option objects are seen.
    return {[&options] { return CacheOptionsOf(options); },
            [&debug] { return CacheSwitchesOf(debug); }};
}

} // namespace wf
