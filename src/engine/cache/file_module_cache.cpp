/*
 * A module cache backed by the platform's editor and disk. It caches only files that are not
 * excluded and exist on disk or are open, reads text from an open buffer before the disk, and
 * marks modules stale when their editor or disk age differs from the recorded one. A timer checks
 * modules one per tick, walking the list backwards and resting between rounds. A known-modules
 * file, loaded by Start and saved by Shutdown, adds the types of modules not cached to type
 * listings and lookups, and an exclusion list is kept in the registry. Shutdown returns early once
 * shut down, so the destructor may call it again.
 */
#include "engine/cache/file_module_cache.h"

#include "common/text.h"
#include "engine/cache/source_files.h"
#include "engine/parsers/explorer_registry.h"
#include "engine/model/source_language.h"

#include <filesystem>

namespace wf {

namespace {

std::string FileNamePart(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

TFileModuleCache::TFileModuleCache(ICachePlatform& platform, ICacheEventQueue& queue)
    : TModuleCache(platform, queue) {
    // Read once here, so a later change of the option affects neither loading nor saving for this
    // cache.
    persistModuleInfo_ = platform.Options().PersistentModuleInfo;
    LoadExclusionList();
}

TFileModuleCache::~TFileModuleCache() {
    Shutdown();
}

void TFileModuleCache::Start() {
    if (started_ || shutDown_) return;
    if (persistModuleInfo_) {
        std::string file = platform_.KnownModulesFile(), error;
        // A read failure is reported and the cache still starts.
        if (!file.empty() && !knownModules_.Load(platform_.Files(), file, error))
            platform_.ShowMessage("Cannot read " + file + ": " + error);
    }
    if (platform_.DebugSwitches().FileSyncCheck) StartFileSyncTimer(kFileSyncRest);
    TModuleCache::Start();
}

void TFileModuleCache::Shutdown(bool libraryUnloading) {
    if (shutDown_) return;
    // The timer is stopped and closing_ set before the base shutdown, so no sync step runs and
    // GetModule adds no module during it.
    if (fileSyncTimer_) queue_.StopTimer(fileSyncTimer_);
    fileSyncTimer_ = 0;
    closing_ = true;
    TModuleCache::Shutdown(libraryUnloading);
    // The registry is written only when the list differs from what was last loaded or saved.
    if (exclusions_ != storedExclusions_) SaveExclusionList();
    // Only a started cache saves, so a cache that never ran Start leaves the known-modules file
    // alone.
    if (persistModuleInfo_ && started_) {
        std::string error;
        if (!SaveKnownModules(error)) platform_.ShowMessage(error);
    }
}

void TFileModuleCache::Reset() {
    keyCounter_ = 0; // only the main thread hands out keys
    TModuleCache::Reset();
}

// --- Modules

TModuleInfo* TFileModuleCache::GetModule(const std::string& fileName) {
    TModuleInfo* module = FindModule(fileName);
    // A new module takes the next key and is added under the section lock.
    if (!module && !closing_ && CanCacheFile(fileName)) {
        TSourceLanguageKind language = ExplorerRegistry().LanguageOfFile(fileName);
        TCriticalSectionGuard guard(*section_);
        module = new TQorModuleInfo(++keyCounter_, language, fileName);
        AddModule(module);
    }
    // Found and new modules alike are checked against their current age on every lookup.
    if (module) CheckFileAge(*module);
    return module;
}

bool TFileModuleCache::IsExcluded(const std::string& fileName) const {
    // The full path is compared first, then the bare file name, so an entry "Foo.pas" excludes
    // that name in any folder.
    for (const std::string& e : exclusions_)
        if (SameText(e, fileName)) return true;
    std::string name = FileNamePart(fileName);
    for (const std::string& e : exclusions_)
        if (SameText(e, name)) return true;
    return false;
}

bool TFileModuleCache::CanCacheFile(const std::string& fileName) {
    if (!TModuleCache::CanCacheFile(fileName) || IsExcluded(fileName)) return false;
    // A file missing from disk still counts when it is open in an editor.
    return platform_.Files().FileAge(fileName) != kUnknownFileAge || IsFileOpen(fileName);
}

void TFileModuleCache::LoadExclusionList() {
    exclusions_.clear();
    storedExclusions_.clear();
    std::string key = platform_.ExclusionListKey();
    if (key.empty()) return;
    int count = 0;
    try {
        // A missing or non-numeric count reads as no entries; empty values are skipped.
        count = std::stoi(platform_.ReadRegistryValue(key, "Count").value_or("0"));
    } catch (...) {
        count = 0;
    }
    for (int i = 0; i < count; ++i)
        if (auto v = platform_.ReadRegistryValue(key, std::to_string(i)); v && !v->empty())
            exclusions_.push_back(*v);
    storedExclusions_ = exclusions_;
}

void TFileModuleCache::SaveExclusionList() {
    std::string key = platform_.ExclusionListKey();
    if (key.empty()) return;
    // Every old value goes first, so entries past the new count do not linger.
    for (const std::string& name : platform_.RegistryValueNames(key))
        platform_.DeleteRegistryValue(key, name);
    platform_.WriteRegistryValue(key, "Count", std::to_string(exclusions_.size()));
    for (size_t i = 0; i < exclusions_.size(); ++i)
        platform_.WriteRegistryValue(key, std::to_string(i), exclusions_[i]);
    storedExclusions_ = exclusions_;
}

// --- Texts and ages

bool TFileModuleCache::IsFileOpen(const std::string& fileName) {
    return platform_.IsFileOpen(fileName);
}

bool TFileModuleCache::EditorTextOf(const TModuleInfo& module, TEditorText& text) {
    auto editor = platform_.EditorText(module.ModuleName());
    if (!editor) return false;
    text = std::move(*editor);
    return true;
}

int64_t TFileModuleCache::EditorFileAge(const std::string& fileName) {
    return platform_.EditorFileAge(fileName);
}

bool TFileModuleCache::WriteEditorText(const std::string& fileName, const std::string& text) {
    return platform_.WriteEditorText(fileName, text);
}

std::string TFileModuleCache::FileText(const std::string& fileName) {
    // An open buffer's text wins over the file on disk.
    if (auto editor = platform_.EditorText(fileName)) return std::move(editor->Text);
    return ReadSourceFile(platform_.Files(), fileName).Text;
}

TSourceText TFileModuleCache::TakeSourceText(TModuleInfo& module) {
    TEditorText editor;
    // The buffer's text comes with the editor age, which CheckFileAge compares against while the
    // file stays open.
    if (EditorTextOf(module, editor)) return TSourceText{std::move(editor.Text), editor.Age, false};
    return ReadSourceFile(platform_.Files(), module.ModuleName());
}

void TFileModuleCache::CheckFileAge(TModuleInfo& module) {
    if (!platform_.DebugSwitches().CheckTimeStamps) return;
    TModuleState state = module.State();
    if (state < misQueued || state == misRemoved) return;
    std::string name = module.ModuleName();
    // The age comes from the editor while the file is open, from the disk otherwise; any
    // difference from the recorded age marks the module stale.
    int64_t age = IsFileOpen(name) ? EditorFileAge(name) : platform_.Files().FileAge(name);
    if (age != module.FileAge()) SetState(module, misStale);
}

void TFileModuleCache::CheckFileAges() {
    for (int i = 0; i < modules_.Count(); ++i) CheckFileAge(*modules_.Item(i));
}

// --- File-sync timer

void TFileModuleCache::StartFileSyncTimer(std::chrono::milliseconds delay) {
    if (fileSyncTimer_) queue_.StopTimer(fileSyncTimer_);
    // The id is cleared before the step, so the step's restart finds no running timer to stop.
    fileSyncTimer_ = queue_.StartTimer(delay, [this] {
        fileSyncTimer_ = 0;
        FileSyncStep();
    });
}

void TFileModuleCache::FileSyncStep() {
    if (closing_) return;
    int count = modules_.Count();
    if (count == 0) {
        fileSyncIndex_ = -1;
        StartFileSyncTimer(kFileSyncRest);
        return;
    }
    // Example: with 5 modules a round checks indexes 4, 3, 2, 1, 0 one step apart, then rests and
    // begins again at 4; an index past a shrunken list is clamped to its last module.
    int index = fileSyncIndex_ < 0 ? count - 1 : std::min(fileSyncIndex_, count - 1);
    CheckFileAge(*modules_.Item(index));
    fileSyncIndex_ = index - 1;
    // After the first module the walk rests and starts again from the end.
    StartFileSyncTimer(index == 0 ? kFileSyncRest : kFileSyncStep);
}

// --- Known modules

bool TFileModuleCache::SaveKnownModules(std::string& error) {
    std::string file = platform_.KnownModulesFile();
    if (file.empty()) return true;
    // Only current modules refresh their entries before the file is written.
    for (TModuleInfo* m : modules_)
        if (m->State() == misCurrent)
            knownModules_.Update(m->Language(), m->ModuleName(), *m->Model());
    return knownModules_.Save(platform_.Files(), file, error);
}

std::vector<std::string> TFileModuleCache::ListTypes(TSourceLanguageKind language,
                                                     TCodeItemKinds kinds) {
    std::vector<std::string> names = TModuleCache::ListTypes(language, kinds);
    // Known modules are consulted only for languages up to lanCSharp in the enum's order.
    if (language > lanCSharp) return names;
    for (const TKnownModule& m : knownModules_.Modules(language)) {
        // Disabled entries and files already cached are skipped, leaving those to the base class's
        // answer above.
        if (m.Disabled || IsCached(m.FileName)) continue;
        for (const TCachedTypeItem& t : m.Types)
            if (InKinds(kinds, t.Kind)) names.push_back(t.Name);
    }
    return names;
}

void TFileModuleCache::TypeLocations(const std::string& name, TTypeLocationMode mode,
                                     TSourceLanguageKind language, TCodeItemKinds kinds,
                                     TTypeLocationList& list) {
    TModuleCache::TypeLocations(name, mode, language, kinds, list);
    if (language > lanCSharp) return;
    const TSourceLanguage& lang = LanguageOf(language);
    for (const TKnownModule& m : knownModules_.Modules(language)) {
        if (m.Disabled || IsCached(m.FileName)) continue;
        for (const TCachedTypeItem& t : m.Types) {
            if (!TypeMatchesLocation(lang, t, name, mode, kinds)) continue;
            TTypeLocationItem hit;
            // The hit copies the type's fields; IsPackageModule stays false.
            static_cast<TCachedTypeItem&>(hit) = t;
            hit.ModuleName = m.FileName;
            list.push_back(std::move(hit));
        }
    }
}

std::string TFileModuleCache::FindModuleOfType(TSourceLanguageKind language,
                                               const std::string& typeName, TCodeItemKinds kinds,
                                               bool fileNameOnly) {
    std::string found = TModuleCache::FindModuleOfType(language, typeName, kinds, fileNameOnly);
    // Known modules are searched only when the base lookup found nothing, and the first match in
    // their order wins.
    if (!found.empty() || language > lanCSharp) return found;
    const TSourceLanguage& lang = LanguageOf(language);
    for (const TKnownModule& m : knownModules_.Modules(language)) {
        if (m.Disabled || IsCached(m.FileName)) continue;
        for (const TCachedTypeItem& t : m.Types)
            if (InKinds(kinds, t.Kind) && lang.SameNames(t.Name, typeName))
                return fileNameOnly ? FileNamePart(m.FileName) : m.FileName;
    }
    return {};
}

} // namespace wf
