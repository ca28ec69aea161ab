/*
 * Keeps one process-wide registry that holds, per language slot, an explorer factory and explorer
 * options, with all of it guarded by one mutex. Options are created lazily, either from a
 * registered options factory or from a per-language default. A file's language is found by asking
 * each language's options whether they handle the file's extension. Explorers are created from a
 * copy of the factory taken while the lock is held.
 */
#include "engine/parsers/explorer_registry.h"

#include "common/exceptions.h"

namespace wf {

namespace {
size_t Slot(TSourceLanguageKind kind) {
    // Kinds beyond lanCSharp all use slot 0.
    return kind <= lanCSharp ? size_t(kind) : 0;
}
} // namespace

TModuleExplorerRegistry& ExplorerRegistry() {
    static TModuleExplorerRegistry registry;
    return registry;
}

void TModuleExplorerRegistry::RegisterExplorer(TSourceLanguageKind kind, TExplorerFactory factory) {
    std::lock_guard lock(lock_);
    entries_[Slot(kind)].Explorer = std::move(factory);
}

void TModuleExplorerRegistry::UnregisterExplorer(TSourceLanguageKind kind) {
    std::lock_guard lock(lock_);
    entries_[Slot(kind)].Explorer = nullptr;
}

bool TModuleExplorerRegistry::HasExplorer(TSourceLanguageKind kind) const {
    std::lock_guard lock(lock_);
    return bool(entries_[Slot(kind)].Explorer);
}

void TModuleExplorerRegistry::RegisterOptionsClass(TSourceLanguageKind kind,
                                                   TOptionsFactory factory) {
    std::lock_guard lock(lock_);
    TEntry& e = entries_[Slot(kind)];
    e.OptionsClass = std::move(factory);
    // The old options object is moved to retiredOptions_ rather than freed, because Options hands
    // out references to it. The next Options call builds a new object from the new factory.
    if (e.Options) retiredOptions_.push_back(std::move(e.Options));
}

TModuleExplorerOptions& TModuleExplorerRegistry::Options(TSourceLanguageKind kind) {
    std::lock_guard lock(lock_);
    TEntry& e = entries_[Slot(kind)];
    if (!e.Options) {
        if (e.OptionsClass)
            e.Options = e.OptionsClass();
        else if (kind == lanPascal)
            e.Options = std::make_unique<TDelphiExplorerOptions>();
        else
            e.Options = std::make_unique<TModuleExplorerOptions>(kind, DefaultFileExtensions(kind));
    }
    return *e.Options;
}

std::string_view TModuleExplorerRegistry::ExtractFileExt(std::string_view fileName) {
    // Separators are searched too, so a dot inside a directory name does not count: "dir.x\file"
    // gives an empty result, and "a\b.pas" gives ".pas".
    size_t dot = fileName.find_last_of(".\\/:");
    if (dot == std::string_view::npos || fileName[dot] != '.') return {};
    return fileName.substr(dot);
}

TSourceLanguageKind TModuleExplorerRegistry::LanguageOfFile(std::string_view fileName) {
    std::string_view ext = ExtractFileExt(fileName);
    if (ext.empty()) return lanUndefined;
    // Pascal is asked first, so an extension that both languages handle goes to Pascal. Each check
    // may create that language's options.
    for (TSourceLanguageKind kind : {lanPascal, lanCSharp})
        if (Options(kind).HandlesExtension(ext)) return kind;
    return lanUndefined;
}

std::unique_ptr<TModuleExplorer>
TModuleExplorerRegistry::CreateExplorer(TSourceLanguageKind kind) const {
    TExplorerFactory factory;
    {
        std::lock_guard lock(lock_);
        factory = entries_[Slot(kind)].Explorer;
    }
    // The explorer's constructor asks for the options, so the factory runs outside the lock.
    if (!factory) throw EAbort();
    auto explorer = factory();
    if (!explorer) throw EAbort();
    return explorer;
}

std::unique_ptr<TModuleExplorer>
TModuleExplorerRegistry::CreateExplorerForFile(std::string_view fileName) {
    return CreateExplorer(LanguageOfFile(fileName));
}

} // namespace wf
