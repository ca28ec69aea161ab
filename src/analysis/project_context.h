#pragma once
// What the dependency analyzer analyzes: the root source, where units are searched, how their
// names are resolved, and the compiler that is simulated.
#include "analysis/compiler_context.h"
#include "analysis/path_expander.h"

#include <string>
#include <vector>

namespace wf {

class TFileLookup;

inline constexpr const char* kDefaultUnitAliases =
    "WinTypes=Windows;WinProcs=Windows;DbiTypes=BDE;DbiProcs=BDE;DbiErrs=BDE;";

class TProjectContext {
public:
    TProjectContext();

    // Setting the root file also sets the project folder (its folder, with a trailing "/").
    const std::string& RootFile() const { return rootFile_; }
    void SetRootFile(const std::string& fileName);
    const std::string& ProjectFolder() const { return projectFolder_; }

    // ";"-separated lists; setting trims the entries and drops duplicates ignoring case.
    std::string SearchPath() const { return JoinList(searchPath_); }
    void SetSearchPath(std::string_view text) { searchPath_ = UniqueList(text); }
    std::string NamespacePrefixes() const { return JoinList(namespacePrefixes_); }
    void SetNamespacePrefixes(std::string_view text) { namespacePrefixes_ = UniqueList(text); }
    std::string UnitAliases() const { return JoinList(unitAliases_); }
    void SetUnitAliases(std::string_view text) { unitAliases_ = UniqueList(text); }

    const std::string& DefaultNamespace() const { return defaultNamespace_; }
    void SetDefaultNamespace(std::string_view ns);
    const std::string& LDPFile() const { return ldpFile_; }
    void SetLDPFile(std::string fileName) { ldpFile_ = std::move(fileName); }

    TCompilerContext& Compiler() { return compiler_; }
    const TCompilerContext& Compiler() const { return compiler_; }

    // Back to the defaults.
    void Clear();

    // The unit an alias stands for, or the name itself.
    std::string ResolveAlias(const std::string& unitName) const;

    // Expands the search path into folders (absolute, "/" separated, with a trailing "/"),
    // relative entries taken against the project folder; gives each namespace prefix and the
    // default namespace a trailing ".". An entry "DIR/**" stands for DIR and every folder below
    // it. Entries that are not existing folders are returned in `missing` and left out. The
    // folders read meanwhile are kept in `lookup` when one is given, for the look-ups to come.
    void ResolveSearchPath(IPathExpander& expander, std::vector<std::string>* missing = nullptr,
                           TFileLookup* lookup = nullptr);
    const std::vector<std::string>& SearchFolders() const { return searchFolders_; }
    const std::vector<std::string>& SearchPathEntries() const { return searchPath_; }
    // Namespace prefixes to try in order, ending with the default namespace when set.
    const std::vector<std::string>& ResolvedPrefixes() const { return resolvedPrefixes_; }

private:
    static std::vector<std::string> UniqueList(std::string_view text);
    static std::string JoinList(const std::vector<std::string>& list);

    std::string rootFile_;
    std::string projectFolder_;
    std::vector<std::string> searchPath_;
    std::vector<std::string> namespacePrefixes_;
    std::vector<std::string> unitAliases_;
    std::string defaultNamespace_;
    std::string ldpFile_;
    TCompilerContext compiler_;

    std::vector<std::string> searchFolders_;
    std::vector<std::string> resolvedPrefixes_;
};

} // namespace wf
