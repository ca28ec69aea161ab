#pragma once
// Which explorer and which options belong to each source language, and which language a file is
// written in (by its extension).
#include "engine/parsers/parser_options.h"
#include "engine/parsers/module_explorer.h"

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

namespace wf {

class TModuleExplorerRegistry {
public:
    using TExplorerFactory = std::function<std::unique_ptr<TModuleExplorer>()>;
    using TOptionsFactory = std::function<std::unique_ptr<TModuleExplorerOptions>()>;

    TModuleExplorerRegistry() = default;
    TModuleExplorerRegistry(const TModuleExplorerRegistry&) = delete;
    TModuleExplorerRegistry& operator=(const TModuleExplorerRegistry&) = delete;

    void RegisterExplorer(TSourceLanguageKind kind, TExplorerFactory factory);
    // Registers explorer class T under its language (T::ClassLanguageKind()).
    template <class T> void RegisterExplorer() {
        RegisterExplorer(T::ClassLanguageKind(), [] { return std::make_unique<T>(); });
    }
    void UnregisterExplorer(TSourceLanguageKind kind);
    bool HasExplorer(TSourceLanguageKind kind) const;

    // The options instance is made from the class on first request. Registering after it exists
    // replaces it; the old instance stays alive (others may hold it) until the registry dies.
    void RegisterOptionsClass(TSourceLanguageKind kind, TOptionsFactory factory);
    // Created on first use: from the registered class, else TDelphiExplorerOptions for Pascal and a
    // plain TModuleExplorerOptions for the others.
    TModuleExplorerOptions& Options(TSourceLanguageKind kind);

    // Asks the Pascal options, then the C# options, whether they handle the file's extension.
    TSourceLanguageKind LanguageOfFile(std::string_view fileName);
    bool HandlesFile(std::string_view fileName) { return LanguageOfFile(fileName) != lanUndefined; }

    // Raise EAbort when no explorer is registered for the language.
    std::unique_ptr<TModuleExplorer> CreateExplorer(TSourceLanguageKind kind) const;
    std::unique_ptr<TModuleExplorer> CreateExplorerForFile(std::string_view fileName);

    // The extension of a file name with its dot (".pas"), empty when there is none.
    static std::string_view ExtractFileExt(std::string_view fileName);

private:
    struct TEntry {
        TExplorerFactory Explorer;
        TOptionsFactory OptionsClass;
        std::unique_ptr<TModuleExplorerOptions> Options;
    };
    mutable std::recursive_mutex lock_;
    std::array<TEntry, 3> entries_;
    std::vector<std::unique_ptr<TModuleExplorerOptions>> retiredOptions_;
};

// The global registry, created on first use.
TModuleExplorerRegistry& ExplorerRegistry();

} // namespace wf
