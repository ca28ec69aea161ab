/*
 * Supplies types from loaded packages. The folder provider scans its folders for Pascal units,
 * parses each only up to the end of its interface section and reports every top-level type with
 * its unit name and file. TLoadedPackagesTypeInfo asks its provider once, caches the list and
 * answers name and file lookups from it in list order. Files are parsed in sorted path order, so
 * the first match of a name does not depend on folder listing order. Folder errors are collected
 * during the scan and shown once, after the list is built.
 */
#include "engine/cache/loaded_packages.h"

#include "common/exceptions.h"
#include "common/format.h"
#include "common/text.h"
#include "common/text_loading.h"
#include "engine/cache/cache_platform.h"
#include "engine/cache/lib_path_resolver.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "engine/model/source_language.h"

#include <algorithm>
#include <filesystem>

namespace wf {

std::vector<TPackageType> TFolderPackageTypeProvider::Types() {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (const std::string& folder : folders_) {
        TFolderFiles below = files_.FilesBelow(folder);
        for (std::string& file : below.Files) {
            // The extension test ignores case, so ".PAS" and ".PP" are accepted too.
            std::string ext = LowerCase(fs::path(file).extension().string());
            if (ext == ".pas" || ext == ".pp") files.push_back(std::move(file));
        }
        // Folder errors are kept for TakeErrors instead of stopping the scan.
        for (std::string& error : below.Errors) errors_.push_back(std::move(error));
    }
    std::sort(files.begin(), files.end());
    std::vector<TPackageType> types;
    for (const std::string& file : files) {
        std::string bytes, error;
        // A file that cannot be read is skipped without a message.
        if (!files_.ReadBytes(file, bytes, error)) continue;
        TDelphiModuleExplorer explorer;
        explorer.StopAfterInterface = true;
        // The bytes are decoded to text first, and StopAfterInterface limits parsing to the
        // interface section.
        explorer.Explore(nullptr, false, DecodeSourceBytes(bytes).text);
        TModuleItem* module = explorer.Module();
        // A unit whose text gives no name is named after its file stem, so "Utils.pas" gives
        // "Utils".
        std::string unit = module->Name().empty() ? fs::path(file).stem().string() : module->Name();
        for (const TTypeItem* type : module->Types())
            if (!type->EnclosingType())
                types.push_back(TPackageType{type->Name(), type->Kind(), unit, file});
    }
    return types;
}

TLoadedPackagesTypeInfo::TLoadedPackagesTypeInfo(std::shared_ptr<IPackageTypeProvider> provider)
    : provider_(std::move(provider)) {}

const std::vector<TPackageType>& TLoadedPackagesTypeInfo::Types(ICachePlatform& platform) {
    if (!built_) {
        // built_ is set before the provider runs, so if it throws the list stays empty and the
        // provider is not asked again.
        built_ = true;
        platform.SetBusyCursor(true);
        // The busy cursor is turned off on both the normal and the throwing path.
        try {
            types_ = provider_ ? provider_->Types() : std::vector<TPackageType>{};
        } catch (...) {
            platform.SetBusyCursor(false);
            throw;
        }
        platform.SetBusyCursor(false);
        // Errors are taken only after the list is built, and TakeErrors moves them out, so each is
        // shown once.
        if (provider_)
            for (const std::string& error : provider_->TakeErrors()) platform.ShowMessage(error);
    }
    return types_;
}

namespace {

// Unit names may be dotted ("System.Classes"): every part must be an identifier.
bool IsValidUnitName(const TSourceLanguage& language, const std::string& unit) {
    if (unit.empty()) return false;
    for (const std::string& part : Split(unit, '.'))
        if (!language.IsValidIdent(part)) return false;
    return true;
}

} // namespace

std::string TLoadedPackagesTypeInfo::FindTypeFile(ICachePlatform& platform,
                                                  TIDELibPathResolver& resolver,
                                                  TSourceLanguageKind language,
                                                  const std::string& typeName,
                                                  TCodeItemKinds kinds) {
    const TSourceLanguage& lang = LanguageOf(language);
    for (const TPackageType& t : Types(platform)) {
        // Only the first type matching both kind and name, by the language's name rules, is used;
        // later types of the same name are never reached.
        if (!InKinds(kinds, t.Kind) || !lang.SameNames(t.Name, typeName)) continue;
        // An invalid unit name throws rather than skipping to the next match.
        if (!IsValidUnitName(lang, t.UnitName))
            throw EVlmToolsException(Format(kIllegalPackageModuleMessage, t.UnitName, t.Name));
        if (!t.UnitFile.empty()) return t.UnitFile;
        // A type without a known file falls back to the search path; an empty result means the
        // unit was not found, and no later match is tried.
        return resolver.FindUnitFile(t.UnitName);
    }
    return {};
}

std::vector<std::string> TLoadedPackagesTypeInfo::TypeNames(ICachePlatform& platform,
                                                            TCodeItemKinds kinds) {
    // Names come in list order and repeat when several units declare the same name.
    std::vector<std::string> names;
    for (const TPackageType& t : Types(platform))
        if (InKinds(kinds, t.Kind)) names.push_back(t.Name);
    return names;
}

} // namespace wf
