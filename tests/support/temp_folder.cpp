#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace wf::test {

namespace fs = std::filesystem;

TTempFolder::TTempFolder(std::string_view label) {
    // mkdtemp picks a name nobody else has and creates it in one step, so two runs of the same
    // test never share a folder.
    std::string pattern =
        (fs::temp_directory_path() / ("wf-" + std::string(label) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "cannot create " + pattern);
    path_ = pattern;
}

namespace {

// A test may have taken permissions away from a folder; give them back so that it can go.
void MakeRemovable(const fs::path& folder) {
    std::error_code ec;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec)) MakeRemovable(it->path());
}

} // namespace

TTempFolder::~TTempFolder() {
    MakeRemovable(path_);
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string TTempFolder::File(std::string_view relative) const {
    return (fs::path(path_) / relative).string();
}

std::string TTempFolder::Write(std::string_view relative, std::string_view bytes) const {
    std::string path = File(relative);
    WriteFile(path, bytes);
    return path;
}

std::string TTempFolder::Read(std::string_view relative) const {
    return ReadFile(File(relative));
}

void WriteFile(const std::string& path, std::string_view bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace wf::test
