/*
 * Keeps the open files as two parallel vectors, a shared edit buffer and its module at the same
 * index, found by comparing names regardless of case. Open, OpenText and Close first ask the IDE
 * notifiers through file notifications, which can cancel. Save asks the module notifiers whether
 * it may overwrite, and fires editor and module notifiers around the write. Closing and renaming
 * keep the front buffer top_ and the active project name in step. The same object also serves key
 * bindings, a clipboard that holds one format at a time, and environment options and variables
 * kept as name lists that are searched regardless of case.
 */
#include "host/workspace.h"

#include "common/format.h"
#include "common/text.h"
#include "common/text_loading.h"
#include "host/environment.h"
#include "ide/ide_variables.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace wf {

namespace {

// The clipboard format that Text and SetText use; because SetData clears the others, setting text
// drops every other format.
constexpr const char* kTextFormat = "text/plain";

// Picks the module kind from the file ending: ".dpr" and ".dpk" are projects, ".groupproj" a
// project group, and anything else, forms included, a unit.
TModuleKind KindOfFile(const std::string& fileName) {
    if (EndsWithText(fileName, ".dpr") || EndsWithText(fileName, ".dpk"))
        return TModuleKind::mkProject;
    if (EndsWithText(fileName, ".groupproj")) return TModuleKind::mkProjectGroup;
    return TModuleKind::mkUnit;
}

} // namespace

// The editor holds its buffer only weakly, so the name answers empty once the buffer is gone.
std::string THostFileEditor::FileName() const {
    auto b = buffer_.lock();
    return b ? b->FileName() : std::string();
}

// The module shares ownership of the buffer, while its editor only watches it.
THostModule::THostModule(std::shared_ptr<THostEditBuffer> buffer, TModuleKind kind)
    : buffer_(buffer), editor_(buffer), kind_(kind) {}

// Only project modules answer options, with names matched regardless of case, so "dcc_define"
// reads Defines. An option that is set to an empty string still answers a value, unlike an unknown
// name.
std::optional<std::string> THostModule::ProjectOption(const std::string& name) const {
    if (kind_ != TModuleKind::mkProject) return std::nullopt;
    if (SameText(name, "DCC_UnitSearchPath")) return options_.SearchPath;
    if (SameText(name, "DCC_Define")) return options_.Defines;
    if (SameText(name, "DCC_UnitAlias")) return options_.UnitAliases;
    if (SameText(name, "DCC_Namespace")) return options_.NamespacePrefixes;
    return std::nullopt;
}

// Default environment options and variables; SetEnvironmentOption and SetVariable overwrite these
// entries in place rather than adding duplicates.
THostWorkspace::THostWorkspace() {
    environmentOptions_ = {{"LibraryPath", ""},         {"BrowsingPath", ""},
                           {"VisibleGutter", "True"},   {"GutterWidth", "30"},
                           {"EditorFont", "Monospace"}, {"FontSize", "10"}};
    variables_ = {{"Platform", "Linux64"}, {"Config", "Debug"}};
}

// Buffers are not closed one by one here, so the IDE notifiers hear no fnFileClosing and none can
// cancel.
THostWorkspace::~THostWorkspace() {
    // Notifiers hear that their editors and modules go away.
    for (size_t i = buffers_.size(); i-- > 0;) {
        // For each index, from last to first, the editor notifiers hear before the module's; the
        // parallel vectors hold both at the same index.
        buffers_[i]->Notifiers().Fire([](IEditorNotifier& n) { n.Destroyed(); });
        modules_[i]->Notifiers().Fire([](IModuleNotifier& n) { n.Destroyed(); });
    }
}

// A linear search that compares names regardless of case; it answers npos when no buffer matches,
// and the lowest index if several would.
size_t THostWorkspace::IndexOf(const std::string& fileName) const {
    for (size_t i = 0; i < buffers_.size(); ++i)
        if (SameText(buffers_[i]->FileName(), fileName)) return i;
    return std::string::npos;
}

THostEditBuffer* THostWorkspace::FindBuffer(const std::string& fileName) {
    size_t i = IndexOf(fileName);
    return i == std::string::npos ? nullptr : buffers_[i].get();
}

// Matches by identity, not by name; a buffer that is not in this workspace, such as one already
// removed by Close, answers null.
THostModule* THostWorkspace::ModuleOf(const THostEditBuffer& buffer) {
    for (size_t i = 0; i < buffers_.size(); ++i)
        if (buffers_[i].get() == &buffer) return modules_[i].get();
    return nullptr;
}

// All IDE notifiers share one cancel flag, and the answer is true when the flag ends false.
// Callers that only announce something, such as an opened file or a changed active project, ignore
// the answer.
bool THostWorkspace::FileNotification(TFileNotification kind, const std::string& fileName) {
    bool cancel = false;
    ideNotifiers_.Fire([&](IIdeNotifier& n) { n.FileNotification(kind, fileName, cancel); });
    return !cancel;
}

// The one place where both parallel vectors grow, always together. The first project file added
// becomes the active project, so opening "App.dpr" and then "Lib.dpk" leaves App.dpr active. If
// the buffer already has a top view, that view is brought to front, which also sets top_.
THostEditBuffer* THostWorkspace::Add(const std::string& fileName, std::string text,
                                     SourceEncoding encoding) {
    auto buffer = std::make_shared<THostEditBuffer>(*this, fileName, std::move(text), encoding);
    buffers_.push_back(buffer);
    modules_.push_back(std::make_unique<THostModule>(buffer, KindOfFile(fileName)));
    if (modules_.back()->Kind() == TModuleKind::mkProject && activeProject_.empty())
        activeProject_ = fileName;
    // Opened is announced once the buffer is in place, so notifiers can already find it; the
    // cancel answer is ignored.
    FileNotification(fnFileOpened, fileName);
    if (IEditView* view = buffer->TopView()) ActivateView(*view);
    return buffer.get();
}

namespace {

// A file without any write permission bit counts as marked read-only even for a user who could
// write it anyway (root), like a read-only attribute; so does one this user may not write.
bool IsReadOnlyFile(const std::string& fileName) {
    struct stat st {};
    if (::stat(fileName.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    return ::access(fileName.c_str(), W_OK) != 0;
}

} // namespace

// An open buffer wins over the disk, so opening a file again neither rereads it nor fires
// notifications. The file is read before the notifiers are asked, so an unreadable file fires no
// fnFileOpening.
THostEditBuffer* THostWorkspace::Open(const std::string& fileName, std::string* error) {
    if (THostEditBuffer* open = FindBuffer(fileName)) {
        if (IEditView* view = open->TopView()) ActivateView(*view);
        return open;
    }
    LoadResult loaded = LoadTextFile(fileName);
    if (!loaded.decoded) {
        if (error) *error = Format("Cannot open %s: %s", fileName, loaded.error);
        return nullptr;
    }
    if (!FileNotification(fnFileOpening, fileName)) {
        if (error) *error = Format("Opening %s was cancelled", fileName);
        return nullptr;
    }
    THostEditBuffer* buffer =
        Add(fileName, std::move(loaded.decoded->text), loaded.decoded->encoding);
    // The loss reason travels with the buffer; Save refuses for as long as it is non-empty.
    if (buffer) buffer->SetLossReason(std::move(loaded.decoded->lossReason));
    // A read-only file still opens; it is only marked, so that Save refuses it.
    if (buffer && IsReadOnlyFile(fileName)) buffer->SetReadOnly(true);
    return buffer;
}

// Unlike Open, an already open buffer gets its text replaced, is not brought to front and fires no
// notification; new text is held as UTF-8.
THostEditBuffer* THostWorkspace::OpenText(const std::string& fileName, std::string text) {
    if (THostEditBuffer* open = FindBuffer(fileName)) {
        open->ReplaceText(text);
        return open;
    }
    if (!FileNotification(fnFileOpening, fileName)) return nullptr;
    return Add(fileName, std::move(text), SourceEncoding::Utf8);
}

// When a notifier cancels at fnFileClosing, everything is left as it was.
bool THostWorkspace::Close(const std::string& fileName) {
    size_t i = IndexOf(fileName);
    if (i == std::string::npos) return false;
    if (!FileNotification(fnFileClosing, fileName)) return false;
    // Hold the buffer until the notifiers are done with it.
    std::shared_ptr<THostEditBuffer> buffer = buffers_[i];
    // The module is moved out, so it lives until this call returns and can still hear Destroyed
    // after it has been erased.
    std::unique_ptr<THostModule> module = std::move(modules_[i]);
    buffers_.erase(buffers_.begin() + static_cast<long>(i));
    modules_.erase(modules_.begin() + static_cast<long>(i));
    // When the front buffer closes, the last remaining buffer becomes front, or null if none is
    // left; no ViewActivated fires for it.
    if (top_ == buffer.get()) top_ = buffers_.empty() ? nullptr : buffers_.back().get();
    // Closing the active project leaves no project active, so ActiveProject answers null; no
    // fnActiveProjectChanged fires.
    if (SameText(activeProject_, fileName)) activeProject_.clear();
    // Destroyed fires only after the removal, so notifiers that query the workspace no longer see
    // this file.
    buffer->Notifiers().Fire([](IEditorNotifier& n) { n.Destroyed(); });
    module->Notifiers().Fire([](IModuleNotifier& n) { n.Destroyed(); });
    return true;
}

// The steps run in this order: find the buffer, refuse a read-only one, ask about overwriting,
// BeforeSave, check for loss, encode, write, clear the modified flag, AfterSave. A refusal at the
// loss or encoding step comes after BeforeSave has fired, and no AfterSave follows it.
bool THostWorkspace::Save(const std::string& fileName, std::string* error,
                          const TExpectedFile* expected) {
    size_t i = IndexOf(fileName);
    if (i == std::string::npos) {
        if (error) *error = Format("%s is not open", fileName);
        return false;
    }
    THostEditBuffer& buffer = *buffers_[i];
    THostModule& module = *modules_[i];
    // Writing a new file over a read-only one would get round its permissions.
    if (buffer.IsReadOnly()) {
        if (error) *error = Format("%s is read-only", buffer.FileName());
        return false;
    }
    bool allowed = true;
    std::error_code ec;
    // A filesystem error counts as the file not existing, because ec absorbs it, and
    // CheckOverwrite is then not asked.
    if (std::filesystem::exists(buffer.FileName(), ec))
        module.Notifiers().Fire(
            [&](IModuleNotifier& n) { allowed = n.CheckOverwrite() && allowed; });
    if (!allowed) {
        if (error) *error = Format("Saving %s was refused", fileName);
        return false;
    }
    module.Notifiers().Fire([](IModuleNotifier& n) { n.BeforeSave(); });
    buffer.Notifiers().Fire([](IEditorNotifier& n) { n.BeforeSave(); });
    // A file is written in the encoding it was read in: older compilers read no other, and a
    // changed encoding would show every non-ASCII line as changed in version control.
    if (!buffer.LossReason().empty()) {
        if (error)
            *error = Format("Cannot save %s: %s, which saving would not keep", buffer.FileName(),
                            buffer.LossReason());
        return false;
    }
    std::string bytes, writeError;
    if (!EncodeSourceText(buffer.Text(), buffer.Encoding(), bytes, writeError)) {
        if (error)
            *error = Format("Cannot save %s: %s; the file keeps its encoding", buffer.FileName(),
                            writeError);
        return false;
    }
    // Expected is passed on as it is; null means the file on disk is not checked against the one
    // that was read.
    if (!WriteFileAtomic(buffer.FileName(), bytes, writeError, {.Expected = expected})) {
        if (error) *error = Format("Cannot save %s: %s", buffer.FileName(), writeError);
        return false;
    }
    // The modified flag is cleared only after the write has succeeded.
    buffer.SetModified(false);
    // Editor notifiers hear AfterSave before the module's, the reverse of BeforeSave, so the
    // module's notifiers enclose the editor's.
    buffer.Notifiers().Fire([](IEditorNotifier& n) { n.AfterSave(); });
    module.Notifiers().Fire([](IModuleNotifier& n) { n.AfterSave(); });
    return true;
}

// The name changes before the save, which runs without an expected file. If Save then fails, the
// buffer keeps the new name and the module notifiers have already heard ModuleRenamed. Renaming to
// the same name in another case, such as "main.pas" to "Main.pas", passes the duplicate check.
bool THostWorkspace::SaveAs(const std::string& fileName, const std::string& newName,
                            std::string* error) {
    size_t i = IndexOf(fileName);
    if (i == std::string::npos) {
        if (error) *error = Format("%s is not open", fileName);
        return false;
    }
    if (!SameText(fileName, newName) && IndexOf(newName) != std::string::npos) {
        if (error) *error = Format("%s is already open", newName);
        return false;
    }
    std::string oldName = buffers_[i]->FileName();
    buffers_[i]->SetFileName(newName);
    if (SameText(activeProject_, oldName)) activeProject_ = newName;
    modules_[i]->Notifiers().Fire([&](IModuleNotifier& n) { n.ModuleRenamed(oldName, newName); });
    return Save(newName, error);
}

// Views whose buffer is not a THostEditBuffer held by this workspace are ignored. The loop finds
// the view's index among its buffer's views; a view that is not among them leaves the top view
// index as it was, but ViewActivated still fires.
void THostWorkspace::ActivateView(IEditView& view) {
    auto* buffer = dynamic_cast<THostEditBuffer*>(&view.Buffer());
    if (!buffer || IndexOf(buffer->FileName()) == std::string::npos) return;
    top_ = buffer;
    for (int i = 0; i < buffer->ViewCount(); ++i)
        if (buffer->View(i) == &view) buffer->SetTopView(i);
    buffer->Notifiers().Fire([&](IEditorNotifier& n) { n.ViewActivated(view); });
}

// Editor notifiers hear first, then the module's, if the buffer still has a module.
void THostWorkspace::BufferModified(THostEditBuffer& buffer) {
    buffer.Notifiers().Fire([](IEditorNotifier& n) { n.Modified(); });
    if (THostModule* module = ModuleOf(buffer))
        module->Notifiers().Fire([](IModuleNotifier& n) { n.Modified(); });
}

// Rereads the file from disk and drops unsaved edits. It answers false, leaving the buffer
// untouched, when the file is not open or cannot be read. It fires no file notification and does
// not recheck read-only.
bool THostWorkspace::ReloadFile(const std::string& fileName) {
    THostEditBuffer* buffer = FindBuffer(fileName);
    if (!buffer) return false;
    LoadResult loaded = LoadTextFile(buffer->FileName());
    if (!loaded.decoded) return false;
    buffer->ReplaceText(loaded.decoded->text);
    buffer->SetLossReason(std::move(loaded.decoded->lossReason));
    buffer->SetModified(false);
    return true;
}

// Writes straight to disk without going through any buffer, so an open buffer of that file is not
// updated.
bool THostWorkspace::WriteFile(const std::string& fileName, std::string_view text,
                               std::string& error) {
    return WriteFileAtomic(fileName, text, error);
}

// Setting the same name, regardless of case, fires nothing. The name need not be open, in which
// case ActiveProject answers null.
void THostWorkspace::SetActiveProject(const std::string& fileName) {
    if (SameText(activeProject_, fileName)) return;
    activeProject_ = fileName;
    FileNotification(fnActiveProjectChanged, fileName);
}

IModule* THostWorkspace::CurrentModule() {
    return top_ ? ModuleOf(*top_) : nullptr;
}

IModule* THostWorkspace::FindModule(const std::string& fileName) {
    size_t i = IndexOf(fileName);
    return i == std::string::npos ? nullptr : modules_[i].get();
}

// Out-of-range indexes, negative ones included, answer null.
IModule* THostWorkspace::Module(int index) {
    return index >= 0 && index < ModuleCount() ? modules_[index].get() : nullptr;
}

IModule* THostWorkspace::ActiveProject() {
    return activeProject_.empty() ? nullptr : FindModule(activeProject_);
}

IEditBuffer* THostWorkspace::EditBuffer(int index) {
    return index >= 0 && index < EditBufferCount() ? buffers_[index].get() : nullptr;
}

IEditBuffer* THostWorkspace::TopBuffer() {
    return top_;
}

IEditView* THostWorkspace::TopView() {
    return top_ ? top_->TopView() : nullptr;
}

// The first entry whose name matches regardless of case wins.
std::optional<std::string> THostWorkspace::EnvironmentOption(const std::string& name) const {
    for (const auto& [n, v] : environmentOptions_)
        if (SameText(n, name)) return v;
    return std::nullopt;
}

void THostWorkspace::SetEnvironmentOption(const std::string& name, std::string value) {
    for (auto& [n, v] : environmentOptions_)
        if (SameText(n, name)) {
            v = std::move(value);
            return;
        }
    environmentOptions_.emplace_back(name, std::move(value));
}

// Updates the entry in place when the name matches regardless of case, so setting "platform"
// overwrites "Platform" and keeps the spelling stored first.
void THostWorkspace::SetVariable(const std::string& name, std::string value) {
    for (auto& [n, v] : variables_)
        if (SameText(n, name)) {
            v = std::move(value);
            return;
        }
    variables_.emplace_back(name, std::move(value));
}

// A name found among the variables is never looked up through EnvironmentVariable; only unknown
// names fall back to it.
std::string THostWorkspace::ExpandVariables(const std::string& text) const {
    return wf::ExpandVariables(text, [this](const std::string& name) -> std::optional<std::string> {
        for (const auto& [n, v] : variables_)
            if (SameText(n, name)) return v;
        return EnvironmentVariable(name);
    });
}

namespace {
// Collects what a binding registers during BindKeyboard into the caller's list, so the shortcuts
// can be stored with their owner index once registration ends.
class TKeyRegistrar : public IKeyBindingRegistrar {
public:
    explicit TKeyRegistrar(std::vector<std::pair<std::string, std::function<void()>>>& out)
        : out_(out) {}
    void AddKeyBinding(const std::string& shortcut, std::function<void()> handler) override {
        out_.emplace_back(shortcut, std::move(handler));
    }

private:
    std::vector<std::pair<std::string, std::function<void()>>>& out_;
};
} // namespace

// BindKeyboard runs before the binding has an index, so the collected shortcuts are stamped with
// that index afterwards; RemoveKeyboardBinding uses it to drop all of them.
int THostWorkspace::AddKeyboardBinding(std::shared_ptr<IKeyboardBinding> binding) {
    if (!binding) return -1;
    std::vector<std::pair<std::string, std::function<void()>>> added;
    TKeyRegistrar registrar(added);
    binding->BindKeyboard(registrar);
    int index = keyboardBindings_.Add(binding);
    for (auto& [shortcut, handler] : added)
        keys_.push_back(TKeyBinding{index, shortcut, std::move(handler)});
    return index;
}

void THostWorkspace::RemoveKeyboardBinding(int index) {
    keyboardBindings_.Remove(index);
    std::erase_if(keys_, [index](const TKeyBinding& k) { return k.Owner == index; });
}

bool THostWorkspace::PressKey(const std::string& shortcut) {
    // The binding added last wins, as with stacked keyboard bindings.
    for (auto it = keys_.rbegin(); it != keys_.rend(); ++it)
        if (SameText(it->Shortcut, shortcut) && it->Handler) {
            // The handler is copied before it runs, so a handler that removes bindings and shrinks
            // keys_ does not destroy the function while it is executing.
            auto handler = it->Handler;
            handler();
            return true;
        }
    return false;
}

// Answers an empty string both when no text is held and when the held text is empty.
std::string THostWorkspace::Text() const {
    return Data(kTextFormat).value_or("");
}

void THostWorkspace::SetText(std::string text) {
    SetData(kTextFormat, std::move(text));
}

bool THostWorkspace::HasFormat(const std::string& format) const {
    return clipboard_.count(format) != 0;
}

std::optional<std::string> THostWorkspace::Data(const std::string& format) const {
    auto it = clipboard_.find(format);
    return it == clipboard_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

// Setting any format drops all the others.
void THostWorkspace::SetData(const std::string& format, std::string data) {
    clipboard_.clear();
    clipboard_[format] = std::move(data);
}

// Without a shell handler, opening a document fails.
bool THostWorkspace::OpenDocument(const std::string& path) {
    return shellHandler_ ? shellHandler_(path) : false;
}

} // namespace wf
