/*
 * Implements the host side of the module cache. The platform answers the cache's questions from
 * the host's editor buffers, modules, IDE services and settings registry. The notification hooks
 * turn host events into calls on both the platform and the cache. THostModuleCache builds the
 * queue, platform, cache and notifications in that order. Editor ages are synthetic counters kept
 * per upper-cased file name, moved on by buffer changes and carried over renames. Registry writes
 * only set a flag until FlushRegistry saves them, and shutdown flushes after the cache has stopped
 * so that values written while stopping are kept.
 */
#include "host/cache_host.h"

#include "common/text.h"
#include "common/text_loading.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "ide/buffer_text.h"
#include "settings/folders.h"

#include <filesystem>
#include <iostream>

namespace wf {

std::string CacheRegistryKey() {
    return DefaultSettingsKey() + "\\ModuleCache";
}

std::string CacheExclusionListKey() {
    // Beside the other settings, where a settings export finds it.
    return DefaultSettingsKey() + "\\ExcludedModules";
}

std::string HostIdeRegistryKey() {
    return "Software\\Vellum\\Host" + IdeSubKey();
}

// Blanks are removed, not replaced: title "My IDE" gives "MyIDE_known_modules.xml" inside the
// given folder.
std::string KnownModulesFileName(const std::string& localAppDataDir, const std::string& ideTitle) {
    std::string title;
    for (char c : ideTitle)
        if (c != ' ') title += c;
    return WithTrailingSeparator(localAppDataDir) + title + "_known_modules.xml";
}

// --- Platform

THostCachePlatform::THostCachePlatform(IHostServices& host, ISettingsPlatform* settings,
                                       TCacheSettingsSource source)
    : host_(host), settings_(settings), source_(std::move(source)) {}

TCacheOptions THostCachePlatform::Options() const {
    // With no options function set, the defaults of TCacheOptions are returned.
    return source_.Options ? source_.Options() : TCacheOptions{};
}

TCacheDebugSwitches THostCachePlatform::DebugSwitches() const {
    return source_.DebugSwitches ? source_.DebugSwitches() : TCacheDebugSwitches{};
}

IEditBuffer* THostCachePlatform::FindBuffer(const std::string& fileName) const {
    IEditorServices* editors = host_.EditorServices();
    if (!editors) return nullptr;
    // File names compare without regard to case, and the first matching buffer wins.
    for (int i = 0; i < editors->EditBufferCount(); ++i)
        if (IEditBuffer* b = editors->EditBuffer(i); b && SameText(b->FileName(), fileName))
            return b;
    return nullptr;
}

std::string THostCachePlatform::AgeKey(const std::string& fileName) const {
    // Upper-casing lets the age map match names that differ only in case, as FindBuffer does.
    return UpperCase(fileName);
}

std::optional<TEditorText> THostCachePlatform::EditorText(const std::string& fileName) {
    IEditBuffer* buffer = FindBuffer(fileName);
    if (!buffer) return std::nullopt;
    // The text is paired with the synthetic editor age, not with a time read from disk.
    return TEditorText{ReadBufferText(*buffer), EditorFileAge(fileName)};
}

int64_t THostCachePlatform::EditorFileAge(const std::string& fileName) {
    // Returns -1 when no buffer is open, -2 for an open buffer never reported changed, and
    // otherwise the last age handed out.
    if (!FindBuffer(fileName)) return -1;
    auto it = ages_.find(AgeKey(fileName));
    return it == ages_.end() ? -2 : it->second;
}

void THostCachePlatform::BufferChanged(const std::string& fileName) {
    // Ages count down from -3, so each change gets a value below all earlier ones (first -3, then
    // -4), and none equals -1 or -2.
    ages_[AgeKey(fileName)] = nextAge_--;
}

void THostCachePlatform::BufferRenamed(const std::string& oldName, const std::string& newName) {
    auto it = ages_.find(AgeKey(oldName));
    // A name with no recorded age moves nothing; any age already held under the new name is
    // overwritten.
    if (it == ages_.end()) return;
    int64_t age = it->second;
    ages_.erase(it);
    ages_[AgeKey(newName)] = age;
}

bool THostCachePlatform::WriteEditorText(const std::string& fileName, const std::string& text) {
    IEditBuffer* buffer = FindBuffer(fileName);
    if (!buffer) return false;
    // The replacement goes through the buffer's undoable writer; without a writer the buffer stays
    // unchanged and false is returned.
    std::unique_ptr<IEditWriter> writer = buffer->CreateUndoableWriter();
    if (!writer) return false;
    // Deleting up to the old text's length removes all of it before the new text is inserted.
    writer->DeleteTo(static_cast<int64_t>(ReadBufferText(*buffer).size()));
    writer->Insert(text);
    writer->Commit();
    return true;
}

std::string THostCachePlatform::SourceEditorFileName(const std::string& fileName) {
    IModuleServices* modules = host_.ModuleServices();
    IModule* module = modules ? modules->FindModule(fileName) : nullptr;
    // Any missing link (no module services, no module for the name, or no source editor) gives an
    // empty name.
    IEditBuffer* source = module ? SourceEditorOf(*module) : nullptr;
    return source ? source->FileName() : std::string();
}

std::vector<std::string> THostCachePlatform::OpenEditorFiles() {
    std::vector<std::string> files;
    if (IEditorServices* editors = host_.EditorServices())
        for (int i = 0; i < editors->EditBufferCount(); ++i)
            if (IEditBuffer* b = editors->EditBuffer(i)) files.push_back(b->FileName());
    return files;
}

// The headless host keeps no project contents: a project's files are the project source and
// the units its uses clause names with "in '<file>'".
std::vector<std::string> THostCachePlatform::ProjectGroupFiles() {
    std::vector<std::string> files;
    IModuleServices* modules = host_.ModuleServices();
    if (!modules) return files;
    for (int i = 0; i < modules->ModuleCount(); ++i) {
        IModule* module = modules->Module(i);
        // Only project modules count, and each project's own file is listed even when its text
        // cannot be read.
        if (!module || module->Kind() != TModuleKind::mkProject) continue;
        std::string project = module->FileName();
        files.push_back(project);
        // The text comes from the project's open buffer; a project with no buffer contributes only
        // its own file name.
        auto text = EditorText(project);
        if (!text) continue;
        TDelphiModuleExplorer explorer;
        explorer.Explore(nullptr, false, text->Text);
        std::filesystem::path dir = std::filesystem::path(project).parent_path();
        TCodeItemList uses;
        explorer.Module()->CollectItems(uses, Kinds(ckUses));
        for (TCodeItem* item : uses)
            for (const std::string& path : static_cast<TUsesClause*>(item)->ModulePaths()) {
                // Uses entries with an empty path add nothing.
                if (path.empty()) continue;
                std::string p = path;
                // Backslashes become slashes so a relative path joins the project folder, and
                // lexically_normal folds "..": for a project in /p/app, "..\Lib\A.pas" gives
                // /p/Lib/A.pas.
                for (char& c : p)
                    if (c == '\\') c = '/';
                files.push_back((dir / p).lexically_normal().string());
            }
    }
    return files;
}

std::optional<std::string> THostCachePlatform::EnvironmentOption(const std::string& name) const {
    IIdeServices* ide = host_.IdeServices();
    return ide ? ide->EnvironmentOption(name) : std::nullopt;
}

std::optional<std::string> THostCachePlatform::Variable(const std::string& name) const {
    IIdeServices* ide = host_.IdeServices();
    if (!ide) return std::nullopt;
    // The host expands "$(X)"; when the result is exactly the written text, the variable counts as
    // unknown and none is returned.
    std::string written = "$(" + name + ")";
    std::string value = ide->ExpandVariables(written);
    if (value == written) return std::nullopt;
    return value;
}

std::string THostCachePlatform::BaseDirectory() const {
    IModuleServices* modules = host_.ModuleServices();
    // The active project's folder is used when there is one, otherwise the process's working
    // folder.
    if (IModule* project = modules ? modules->ActiveProject() : nullptr)
        return std::filesystem::path(project->FileName()).parent_path().string();
    return std::filesystem::current_path().string();
}

std::optional<std::string> THostCachePlatform::ReadRegistryValue(const std::string& key,
                                                                 const std::string& name) {
    if (!settings_) return std::nullopt;
    // All of the cache's registry access goes to the current-user root.
    return settings_->Registry().ReadValue(TRegistryRoot::rrCurrentUser, key, name);
}

void THostCachePlatform::WriteRegistryValue(const std::string& key, const std::string& name,
                                            const std::string& value) {
    if (!settings_) return;
    settings_->Registry().WriteValue(TRegistryRoot::rrCurrentUser, key, name, value);
    // This only marks the change; nothing reaches the settings file until FlushRegistry runs.
    registryChanged_ = true;
}

void THostCachePlatform::FlushRegistry() {
    // Nothing is written without settings or without unsaved changes.
    if (!settings_ || !registryChanged_) return;
    std::string error;
    // On failure the flag stays set, so a later flush tries again, and the user is shown the
    // error.
    if (settings_->Registry().Flush(error))
        registryChanged_ = false;
    else
        ShowMessage("Unable to save the settings:\r\n" + error);
}

std::vector<std::string> THostCachePlatform::RegistryValueNames(const std::string& key) {
    if (!settings_) return {};
    return settings_->Registry().ValueNames(TRegistryRoot::rrCurrentUser, key);
}

void THostCachePlatform::DeleteRegistryValue(const std::string& key, const std::string& name) {
    if (!settings_) return;
    settings_->Registry().DeleteValue(TRegistryRoot::rrCurrentUser, key, name);
    registryChanged_ = true;
}

bool THostCachePlatform::RegistryKeyExists(const std::string& key) {
    return settings_ && settings_->Registry().KeyExists(TRegistryRoot::rrCurrentUser, key);
}

std::string THostCachePlatform::KnownModulesFile() const {
    if (!settings_) return {};
    // The file name is built with the default IDE title.
    return KnownModulesFileName(TSettingsFolders(*settings_).LocalAppDataDir());
}

std::vector<std::string> THostCachePlatform::PackageUnitFolders() const {
    std::vector<std::string> folders;
    if (!settings_) return folders;
    auto value = settings_->Registry().ReadValue(TRegistryRoot::rrCurrentUser, CacheRegistryKey(),
                                                 "PackageUnitFolders");
    // Parts are trimmed and empty ones dropped: " a; ;b " gives "a" and "b", and a missing value
    // gives no folders.
    for (const std::string& part : Split(value.value_or(""), ';'))
        if (std::string f = Trim(part); !f.empty()) folders.push_back(f);
    return folders;
}

void THostCachePlatform::ShowMessage(const std::string& text) {
    // Without settings, messages go to standard error.
    if (settings_)
        settings_->ShowMessage(text);
    else
        std::cerr << text << '\n';
}

// --- Notifications

class THostCacheNotifications::TIdeHook : public IIdeNotifier {
public:
    explicit TIdeHook(THostCacheNotifications& owner) : owner_(owner) {}
    void FileNotification(TFileNotification kind, const std::string& fileName, bool&) override {
        // The host's bool out parameter is left untouched.
        owner_.FileNotification(kind, fileName);
    }

private:
    THostCacheNotifications& owner_;
};

class THostCacheNotifications::TEditorHook : public IEditorNotifier {
public:
    TEditorHook(THostCacheNotifications& owner, IEditBuffer& buffer)
        : owner_(owner), buffer_(buffer) {}
    void Modified() override {
        std::string file = buffer_.FileName();
        // The age moves on before the cache hears of the edit, so any age read while the cache
        // handles it already reflects the change.
        owner_.platform_.BufferChanged(file);
        owner_.cache_.EditorModified(file);
    }
    void Destroyed() override {
        std::string file = buffer_.FileName();
        // The file name and modified state are taken while the buffer is still attached; the cache
        // learns whether unsaved edits were left.
        bool unsaved = buffer_.IsModified();
        owner_.Detach(buffer_); // this hook may be freed from here on
        owner_.cache_.EditorClosed(file, unsaved);
    }

private:
    THostCacheNotifications& owner_;
    IEditBuffer& buffer_;
};

class THostCacheNotifications::TModuleHook : public IModuleNotifier {
public:
    explicit TModuleHook(THostCacheNotifications& owner) : owner_(owner) {}
    void ModuleRenamed(const std::string& oldName, const std::string& newName) override {
        // The platform moves the age to the new name before the cache reacts to the rename.
        owner_.platform_.BufferRenamed(oldName, newName);
        owner_.cache_.ModuleRenamed(oldName, newName);
    }

private:
    THostCacheNotifications& owner_;
};

THostCacheNotifications::THostCacheNotifications(IHostServices& host, TQorModuleCache& cache,
                                                 THostCachePlatform& platform)
    : host_(host), cache_(cache), platform_(platform) {
    if (IIdeServices* ide = host_.IdeServices())
        ideIndex_ = ide->AddNotifier(std::make_shared<TIdeHook>(*this));
    // Buffers already open at construction get hooks now; buffers opened later are attached
    // through fnFileOpened.
    if (IEditorServices* editors = host_.EditorServices())
        for (int i = 0; i < editors->EditBufferCount(); ++i)
            if (IEditBuffer* b = editors->EditBuffer(i)) Attach(*b);
}

THostCacheNotifications::~THostCacheNotifications() {
    // Hooks are removed here so that no host event reaches the cache after this object is gone;
    // each Detach shrinks editors_, so the loop ends.
    if (ideIndex_ >= 0)
        if (IIdeServices* ide = host_.IdeServices()) ide->RemoveNotifier(ideIndex_);
    while (!editors_.empty()) Detach(*editors_.back().Buffer);
}

void THostCacheNotifications::Attach(IEditBuffer& buffer) {
    // A buffer already attached is skipped, so repeated open notifications add no second hook.
    for (const TAttached& a : editors_)
        if (a.Buffer == &buffer) return;
    // The module is recorded at attach time so its notifier is later removed from that same
    // module; -1 marks an index with nothing registered.
    TAttached a{&buffer, -1, buffer.Module(), -1};
    a.EditorIndex = buffer.AddNotifier(std::make_shared<TEditorHook>(*this, buffer));
    if (a.Module) a.ModuleIndex = a.Module->AddNotifier(std::make_shared<TModuleHook>(*this));
    editors_.push_back(a);
}

void THostCacheNotifications::Detach(IEditBuffer& buffer) {
    for (size_t i = 0; i < editors_.size(); ++i) {
        if (editors_[i].Buffer != &buffer) continue;
        // The entry leaves editors_ before the notifiers are removed, and the copy keeps the
        // indexes that removal needs.
        TAttached a = editors_[i];
        editors_.erase(editors_.begin() + static_cast<long>(i));
        if (a.ModuleIndex >= 0) a.Module->RemoveNotifier(a.ModuleIndex);
        if (a.EditorIndex >= 0) a.Buffer->RemoveNotifier(a.EditorIndex);
        return;
    }
}

void THostCacheNotifications::FileNotification(TFileNotification kind,
                                               const std::string& fileName) {
    switch (kind) {
    case fnFileOpened:
        // Every open buffer whose name matches (case ignored) gets hooks before the cache is told
        // of the file.
        if (IEditorServices* editors = host_.EditorServices())
            for (int i = 0; i < editors->EditBufferCount(); ++i)
                if (IEditBuffer* b = editors->EditBuffer(i); b && SameText(b->FileName(), fileName))
                    Attach(*b);
        cache_.FileOpened(fileName);
        break;
    case fnPackageInstalled:
    // Installing and uninstalling a package lead to the same PackagesChanged call.
    case fnPackageUninstalled: cache_.PackagesChanged(); break;
    case fnActiveProjectChanged: cache_.ActiveProjectChanged(); break;
    // Any other notification kind is ignored.
    default: break;
    }
}

// --- The whole

THostModuleCache::THostModuleCache(IHostServices& host, ISettingsPlatform* settings,
                                   TCacheSettingsSource source)
    : queue_(*host.EventLoop()), platform_(host, settings, std::move(source)),
      cache_(platform_, queue_) {
    // The Pascal explorer is registered before the cache starts, and notifications are attached
    // only once it runs, as the notifications class requires.
    RegisterPascalExplorer();
    cache_.Start();
    notifications_ = std::make_unique<THostCacheNotifications>(host, cache_, platform_);
}

THostModuleCache::~THostModuleCache() {
    Shutdown();
}

void THostModuleCache::Shutdown(bool libraryUnloading) {
    // Notifications go first, so no host event reaches the cache while it stops or afterwards.
    notifications_.reset();
    cache_.Shutdown(libraryUnloading);
    // What the cache stored at shutdown (its exclusion list) reaches the settings file.
    platform_.FlushRegistry();
}

} // namespace wf
