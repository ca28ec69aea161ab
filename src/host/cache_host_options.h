#pragma once
// The settings the module cache follows, read from the option objects. Kept apart from the rest
// of the cache adapter because the settings headers carry their own copy of the model's kinds,
// which cannot meet the model's headers in one file.
#include "engine/cache/cache_platform.h"

#include <functional>

namespace wf {

class TRookOptions;
class TDebugOptions;

TCacheOptions CacheOptionsOf(const TRookOptions& options);
TCacheDebugSwitches CacheSwitchesOf(const TDebugOptions& debug);

// Where the cache's settings come from; each is read anew whenever the cache asks.
struct TCacheSettingsSource {
    std::function<TCacheOptions()> Options;
    std::function<TCacheDebugSwitches()> DebugSwitches;
};
// The shared option objects (TRookOptions::Instance, TDebugOptions::Instance).
TCacheSettingsSource GlobalCacheSettings();
// Given option objects, which must outlive the cache.
TCacheSettingsSource CacheSettingsOf(const TRookOptions& options, const TDebugOptions& debug);

} // namespace wf
