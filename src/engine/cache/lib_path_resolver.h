#pragma once
// Finds unit files through the IDE's library and browsing paths.
#include "engine/cache/cache_platform.h"

#include <map>
#include <string>
#include <vector>

namespace wf {

inline constexpr const char* kNoLibraryInfoMessage = "No library information found in registry";

class TIDELibPathResolver {
public:
    explicit TIDELibPathResolver(ICachePlatform& platform) : platform_(platform) {}

    // The directories, in search order, each with a trailing separator; built on first use.
    const std::vector<std::string>& Directories();
    // Builds the list again (after the options changed).
    void Rebuild();
    // The first "<dir><unit>.pas" that exists (the file name compared without regard to case);
    // empty when none does.
    std::string FindUnitFile(const std::string& unitName);

    // One entry of a path list made absolute and complete; empty when a variable in it cannot be
    // resolved. Exposed for tests.
    std::string ExpandEntry(const std::string& entry);

private:
    void AddPathList(const std::string& optionName, const std::string& registryValueName);
    std::optional<std::string> LookupVariable(const std::string& name);
    // The file of that name in the directory regardless of case, or empty.
    std::string FindInDirectory(const std::string& dir, const std::string& fileName);

    ICachePlatform& platform_;
    bool built_ = false;
    bool reportedMissing_ = false;
    std::vector<std::string> directories_;
    // Directory listings by directory, for the case-insensitive search.
    std::map<std::string, std::vector<std::string>> listings_;
};

} // namespace wf
