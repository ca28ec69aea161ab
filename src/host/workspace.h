#pragma once
// The headless host: a workspace of edit buffers and modules that offers the services an IDE
// offers to the system, and fires the notifications an IDE would fire. The command-line tool
// and the language server drive it through its own methods (open, close, save, rename,
// activate) and the system talks to it through IHostServices.
#include "host/host_edit_buffer.h"
#include "host/host_event_loop.h"
#include "host/notifier_list.h"
#include "ide/host_services.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wf {

struct TExpectedFile;

class THostWorkspace;

// The options of a project file (".dpr", ".dpk"). Lists are ";"-separated as in the IDE.
struct TProjectOptions {
    std::string SearchPath;        // "DCC_UnitSearchPath"
    std::string Defines;           // "DCC_Define"
    std::string UnitAliases;       // "DCC_UnitAlias", "Old=New;..."
    std::string NamespacePrefixes; // "DCC_Namespace"
};

class THostFileEditor : public IModuleFileEditor {
public:
    explicit THostFileEditor(std::weak_ptr<THostEditBuffer> buffer) : buffer_(std::move(buffer)) {}
    std::string FileName() const override;
    IEditBuffer* AsSourceEditor() override { return buffer_.lock().get(); }

private:
    std::weak_ptr<THostEditBuffer> buffer_;
};

class THostModule : public IModule {
public:
    THostModule(std::shared_ptr<THostEditBuffer> buffer, TModuleKind kind);
    std::string FileName() const override { return editor_.FileName(); }
    TModuleKind Kind() const override { return kind_; }
    int FileEditorCount() const override { return 1; }
    IModuleFileEditor* FileEditor(int index) override { return index == 0 ? &editor_ : nullptr; }
    std::optional<std::string> ProjectOption(const std::string& name) const override;
    int AddNotifier(std::shared_ptr<IModuleNotifier> notifier) override {
        return notifiers_.Add(std::move(notifier));
    }
    void RemoveNotifier(int index) override { notifiers_.Remove(index); }

    THostEditBuffer& Buffer() { return *buffer_; }
    TProjectOptions& Options() { return options_; }
    TNotifierList<IModuleNotifier>& Notifiers() { return notifiers_; }

private:
    std::shared_ptr<THostEditBuffer> buffer_;
    THostFileEditor editor_;
    TModuleKind kind_;
    TProjectOptions options_;
    TNotifierList<IModuleNotifier> notifiers_;
};

class THostWorkspace : public IHostServices,
                       private IWizardServices,
                       private IModuleServices,
                       private IEditorServices,
                       private IActionServices,
                       private IKeyboardServices,
                       private IIdeServices,
                       private IMenuServices,
                       private IClipboard,
                       private IShell {
public:
    THostWorkspace();
    ~THostWorkspace() override;
    THostWorkspace(const THostWorkspace&) = delete;
    THostWorkspace& operator=(const THostWorkspace&) = delete;

    // --- IHostServices
    IWizardServices* WizardServices() override { return this; }
    IModuleServices* ModuleServices() override { return this; }
    IEditorServices* EditorServices() override { return this; }
    IActionServices* ActionServices() override { return this; }
    IKeyboardServices* KeyboardServices() override { return this; }
    IIdeServices* IdeServices() override { return this; }
    IMenuServices* MenuServices() override { return this; }
    IClipboard* Clipboard() override { return this; }
    IShell* Shell() override { return this; }
    IEventLoop* EventLoop() override { return &loop_; }
    THostEventLoop& Loop() { return loop_; }

    // --- Driving the host
    // Opens a file into a buffer (or answers the buffer that holds it) and brings it to front.
    // Null with `error` set when the file cannot be read or a notifier cancelled.
    THostEditBuffer* Open(const std::string& fileName, std::string* error = nullptr);
    // Opens a buffer over text that is not (yet) on disk.
    THostEditBuffer* OpenText(const std::string& fileName, std::string text);
    // Closes a buffer; answers false when it is not open or a notifier cancelled.
    bool Close(const std::string& fileName);
    // Writes the buffer back to its file atomically; with `expected`, only over the file that
    // was read (see TAtomicWriteOptions::Expected).
    bool Save(const std::string& fileName, std::string* error = nullptr,
              const TExpectedFile* expected = nullptr);
    // Saves the buffer under a new name: the module is renamed, then saved.
    bool SaveAs(const std::string& fileName, const std::string& newName,
                std::string* error = nullptr);
    // Brings a view to front; editor notifiers hear of it.
    void ActivateView(IEditView& view);
    THostEditBuffer* FindBuffer(const std::string& fileName);
    THostModule* ModuleOf(const THostEditBuffer& buffer);
    void SetActiveProject(const std::string& fileName);
    void SetEnvironmentOption(const std::string& name, std::string value);
    // IDE variables ("BDS", "Platform", "Config") take precedence over the environment.
    void SetVariable(const std::string& name, std::string value);
    void SetShellHandler(std::function<bool(const std::string&)> handler) {
        shellHandler_ = std::move(handler);
    }
    // Runs the handler bound to a shortcut; answers whether there was one.
    bool PressKey(const std::string& shortcut);
    // Called by buffers when a writer or an undo changed them.
    void BufferModified(THostEditBuffer& buffer);

    // --- IIdeServices (public: the host's own callers use them too)
    int AddNotifier(std::shared_ptr<IIdeNotifier> notifier) override {
        return ideNotifiers_.Add(std::move(notifier));
    }
    void RemoveNotifier(int index) override { ideNotifiers_.Remove(index); }
    std::optional<std::string> EnvironmentOption(const std::string& name) const override;
    std::string ExpandVariables(const std::string& text) const override;

    // --- IModuleServices / IEditorServices
    IModule* CurrentModule() override;
    IModule* FindModule(const std::string& fileName) override;
    int ModuleCount() const override { return static_cast<int>(modules_.size()); }
    IModule* Module(int index) override;
    IModule* ActiveProject() override;
    int EditBufferCount() const override { return static_cast<int>(buffers_.size()); }
    IEditBuffer* EditBuffer(int index) override;
    IEditBuffer* TopBuffer() override;
    IEditView* TopView() override;

private:
    // IWizardServices
    int AddWizard(std::shared_ptr<IExpert> expert) override { return wizards_.Add(expert); }
    void RemoveWizard(int index) override { wizards_.Remove(index); }
    // IActionServices
    bool OpenFile(const std::string& fileName) override { return Open(fileName) != nullptr; }
    bool ReloadFile(const std::string& fileName) override;
    bool WriteFile(const std::string& fileName, std::string_view text, std::string& error) override;
    // IKeyboardServices
    int AddKeyboardBinding(std::shared_ptr<IKeyboardBinding> binding) override;
    void RemoveKeyboardBinding(int index) override;
    // IMenuServices
    THostMenuItem& MainMenu() override { return mainMenu_; }
    THostActionList& ActionList() override { return actions_; }
    // IClipboard
    std::string Text() const override;
    void SetText(std::string text) override;
    bool HasFormat(const std::string& format) const override;
    std::optional<std::string> Data(const std::string& format) const override;
    void SetData(const std::string& format, std::string data) override;
    // IShell
    bool OpenDocument(const std::string& path) override;

    THostEditBuffer* Add(const std::string& fileName, std::string text, SourceEncoding encoding);
    bool FileNotification(TFileNotification kind, const std::string& fileName);
    size_t IndexOf(const std::string& fileName) const;

    THostEventLoop loop_;
    std::vector<std::shared_ptr<THostEditBuffer>> buffers_;
    std::vector<std::unique_ptr<THostModule>> modules_; // parallel to buffers_
    THostEditBuffer* top_ = nullptr;
    std::string activeProject_;
    TNotifierList<IIdeNotifier> ideNotifiers_;
    TNotifierList<IExpert> wizards_;
    struct TKeyBinding {
        int Owner;
        std::string Shortcut;
        std::function<void()> Handler;
    };
    TNotifierList<IKeyboardBinding> keyboardBindings_;
    std::vector<TKeyBinding> keys_;
    THostMenuItem mainMenu_;
    THostActionList actions_;
    std::map<std::string, std::string> clipboard_;
    std::vector<std::pair<std::string, std::string>> environmentOptions_;
    std::vector<std::pair<std::string, std::string>> variables_;
    std::function<bool(const std::string&)> shellHandler_;
};

} // namespace wf
