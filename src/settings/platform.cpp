/*
 * Keeps the settings platform in an atomic pointer, which stays null until the host sets it.
 */
#include "settings/platform.h"

#include <atomic>

namespace wf {

namespace {
std::atomic<ISettingsPlatform*> gPlatform{nullptr};
}

ISettingsPlatform* SettingsPlatform() {
    return gPlatform.load();
}
void SetSettingsPlatform(ISettingsPlatform* platform) {
    gPlatform.store(platform);
}

} // namespace wf
