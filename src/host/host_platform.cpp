/*
 * Builds the host's settings platform: the registry files come from the folders, and registry
 * reports go through ShowMessage to the sink or standard error.
 */
#include "host/host_platform.h"

#include <cstdio>

namespace wf {

THostPlatform::THostPlatform(THostFolders folders, TMessageSink sink, bool savesSettings)
    : folders_(std::move(folders)), sink_(std::move(sink)),
      registry_(
          folders_.CurrentUserRegistryFile(), folders_.LocalMachineRegistryFile(),
          [this](const std::string& m) { ShowMessage(m); }, savesSettings) {}

void THostPlatform::ShowMessage(const std::string& text) {
    if (sink_)
        sink_(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

} // namespace wf
