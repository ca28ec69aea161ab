#pragma once
// Puts the shipped data files in place on first run.
#include "settings/folders.h"

#include <string>
#include <vector>

namespace wf {

// Copies every ".usage" and ".xml" file of the installation's data folder that is not yet at its
// target: code snippet files to the roaming folder, the others to the local one. Files already
// there are never replaced. Answers the names copied.
std::vector<std::string> CopyDataFiles(ISettingsPlatform& platform, TSettingsFolders& folders);

} // namespace wf
