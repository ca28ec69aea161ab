/*
 * Finds the global delegates file in a folder and reads it, writing the built-in default there
 * when loading gives no decoded text, and installs that reading as the parser's source of global
 * delegates.
 */
#include "host/global_delegates_file.h"

#include "common/exceptions.h"
#include "common/text_loading.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"

#include <filesystem>

namespace wf {

namespace {
std::string PathIn(const std::string& folder) {
    // An empty folder leaves the bare name, relative to the current directory; a trailing slash is
    // not doubled, so "a/" and "a" give the same path.
    if (folder.empty()) return kGlobalDelegatesFileName;
    return folder.back() == '/' ? folder + kGlobalDelegatesFileName
                                : folder + "/" + kGlobalDelegatesFileName;
}
} // namespace

std::string ReadGlobalDelegatesFile(const std::string& folder) {
    std::string path = PathIn(folder);
    LoadResult loaded = LoadTextFile(path);
    if (loaded.decoded) return std::move(loaded.decoded->text);
    std::string text(kDefaultGlobalDelegates);
    std::error_code ec;
    // A failed directory creation skips the write and a failed write is ignored; either way the
    // default text is returned.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    std::string error;
    if (!ec) WriteFileAtomic(path, text, error);
    return text;
}

void InstallGlobalDelegatesFile(std::function<std::string()> folder) {
    SetGlobalDelegatesSource(
        [folder = std::move(folder)] { return ReadGlobalDelegatesFile(folder()); });
}

std::string GlobalDelegatesFile(const std::string& folder) {
    std::string path = PathIn(folder);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        throw EVlmToolsException("Global Delegate Definition file not found:\r\n" + path);
    return path;
}

} // namespace wf
