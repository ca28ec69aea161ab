#pragma once
// Types of the packages loaded in the IDE, for lookups that find nothing in the cached and the
// known modules. Where the types come from is the host's business: a provider lists them.
#include "engine/cache/cache_types.h"
#include "engine/model/model_types.h"

#include <memory>
#include <string>
#include <vector>

namespace wf {

class TIDELibPathResolver;
class ICacheFiles;
class ICachePlatform;

struct TPackageType {
    std::string Name;
    TCodeItemKind Kind = ckClass;
    std::string UnitName;
    // The unit's file when the provider knows it; else the resolver looks for it.
    std::string UnitFile;
};

class IPackageTypeProvider {
public:
    virtual ~IPackageTypeProvider() = default;
    virtual std::vector<TPackageType> Types() = 0;
    // What went wrong while listing the types (a folder that could not be read), once each.
    virtual std::vector<std::string> TakeErrors() { return {}; }
};

// No packages: the default when the user configured no package folders.
class TEmptyPackageTypeProvider : public IPackageTypeProvider {
public:
    std::vector<TPackageType> Types() override { return {}; }
};

// Stands in for the IDE's packages with the units in a set of folders: the top-level types of
// the interface sections of every ".pas" and ".pp" file below them.
class TFolderPackageTypeProvider : public IPackageTypeProvider {
public:
    TFolderPackageTypeProvider(ICacheFiles& files, std::vector<std::string> folders)
        : files_(files), folders_(std::move(folders)) {}
    std::vector<TPackageType> Types() override;
    std::vector<std::string> TakeErrors() override { return std::move(errors_); }

private:
    ICacheFiles& files_;
    std::vector<std::string> folders_;
    std::vector<std::string> errors_;
};

inline constexpr const char* kIllegalPackageModuleMessage =
    "Trapped illegal module name %s in package module for type %s";

class TLoadedPackagesTypeInfo {
public:
    explicit TLoadedPackagesTypeInfo(std::shared_ptr<IPackageTypeProvider> provider);

    // Built on first use (with the busy cursor shown).
    const std::vector<TPackageType>& Types(ICachePlatform& platform);
    // The unit file of the type; raises EVlmToolsException for a unit name that is not a valid
    // identifier of the language. Empty when the type is unknown or its unit cannot be found.
    std::string FindTypeFile(ICachePlatform& platform, TIDELibPathResolver& resolver,
                             TSourceLanguageKind language, const std::string& typeName,
                             TCodeItemKinds kinds);
    std::vector<std::string> TypeNames(ICachePlatform& platform, TCodeItemKinds kinds);

private:
    std::shared_ptr<IPackageTypeProvider> provider_;
    std::vector<TPackageType> types_;
    bool built_ = false;
};

} // namespace wf
