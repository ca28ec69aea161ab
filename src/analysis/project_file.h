#pragma once
// Dependency analyzer projects on disk (".vlmdep"): the project's properties in the section
// "Project" and the simulated compiler's in the section "Compiler", as an ini file kept through
// the configuration store (locked, merged and replaced atomically on save).
#include "analysis/project_context.h"

#include <string>

namespace wf {

inline constexpr const char* kProjectFileExtension = ".vlmdep";

class IProjectFileStore {
public:
    virtual ~IProjectFileStore() = default;
    // Properties without a value keep what `project` holds. False with `error` when the file
    // cannot be read.
    virtual bool Load(const std::string& fileName, TProjectContext& project,
                      std::string& error) = 0;
    virtual bool Save(const std::string& fileName, const TProjectContext& project,
                      std::string& error) = 0;
};

// Reads and writes a ".vlmdep" file through a TConfigStore over an ini store.
class TIniProjectFileStore : public IProjectFileStore {
public:
    bool Load(const std::string& fileName, TProjectContext& project, std::string& error) override;
    bool Save(const std::string& fileName, const TProjectContext& project,
              std::string& error) override;
};

// The ini text of a project, and the reverse (used by the store above; handy in tests).
std::string ProjectToIniText(const TProjectContext& project);
void ProjectFromIniText(const std::string& text, TProjectContext& project);

} // namespace wf
