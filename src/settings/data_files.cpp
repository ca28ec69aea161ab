/*
 * Walks the installed data folder once and copies each qualifying file missing at its target,
 * reporting copy failures through the platform. An unreadable folder copies nothing; an iteration
 * error ends the walk, keeping what was copied.
 */
#include "settings/data_files.h"

#include "common/format.h"
#include "common/text.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace wf {

std::vector<std::string> CopyDataFiles(ISettingsPlatform& platform, TSettingsFolders& folders) {
    std::vector<std::string> copied;
    std::error_code ec;
    fs::directory_iterator it(platform.InstalledDataDir(), ec), end;
    if (ec) return copied;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().filename().string();
        if (!EndsWithText(name, ".usage") && !EndsWithText(name, ".xml")) continue;
        // A substring test on the upper-cased name, so MyCodeSnippets.xml also counts.
        bool snippets = UpperCase(name).find("CODESNIPPETS.XML") != std::string::npos;
        std::string targetDir = snippets ? folders.AppDataDir() : folders.LocalAppDataDir();
        fs::path target = fs::path(targetDir) / name;
        if (fs::exists(target, ec)) continue;
        std::error_code copyError;
        // With skip_existing, a file that appeared after the check makes copy_file answer false
        // without an error, so no message is shown.
        if (fs::copy_file(it->path(), target, fs::copy_options::skip_existing, copyError))
            copied.push_back(name);
        else if (copyError)
            platform.ShowMessage(Format("Unable to copy the data file %s to %s:\r\n%s",
                                        it->path().string(), targetDir, copyError.message()));
    }
    return copied;
}

} // namespace wf
