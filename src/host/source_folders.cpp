#include "host/source_folders.h"

#include "common/text.h"

#include <algorithm>
#include <filesystem>

namespace wf {

std::vector<std::string> ListSourceFiles(const std::string& folder,
                                         const std::vector<std::string>& extensions,
                                         const std::function<bool()>& cancelled) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (cancelled && cancelled()) break;
        std::error_code statError;
        if (!it->is_regular_file(statError) || statError) continue;
        std::string ext = it->path().extension().string();
        if (std::any_of(extensions.begin(), extensions.end(),
                        [&](const std::string& e) { return SameText(e, ext); }))
            files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace wf
