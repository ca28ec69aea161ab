#pragma once
// What the system asks of its host: the services an IDE offers to an expert. The system reaches
// the host only through these interfaces; the headless host of src/host implements them.
// A missing service or editor gives no result (null, empty), not an exception.
#include "ide/actions.h"
#include "ide/edit_buffer.h"
#include "ide/event_loop.h"
#include "ide/modules.h"
#include "ide/notifiers.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

class IWizardServices {
public:
    virtual ~IWizardServices() = default;
    // Answers an index >= 0, or -1 when the expert was not taken.
    virtual int AddWizard(std::shared_ptr<IExpert> expert) = 0;
    virtual void RemoveWizard(int index) = 0;
};

class IModuleServices {
public:
    virtual ~IModuleServices() = default;
    virtual IModule* CurrentModule() = 0;
    // Null when no module of that file name is open (names compared without regard to case).
    virtual IModule* FindModule(const std::string& fileName) = 0;
    virtual int ModuleCount() const = 0;
    virtual IModule* Module(int index) = 0;
    // The project whose options apply; null when none is open.
    virtual IModule* ActiveProject() = 0;
};

class IEditorServices {
public:
    virtual ~IEditorServices() = default;
    virtual int EditBufferCount() const = 0;
    virtual IEditBuffer* EditBuffer(int index) = 0;
    virtual IEditBuffer* TopBuffer() = 0;
    virtual IEditView* TopView() = 0;
};

class IActionServices {
public:
    virtual ~IActionServices() = default;
    // Shows a file in the editor, opening it when no buffer holds it.
    virtual bool OpenFile(const std::string& fileName) = 0;
    // Re-reads a file that was rewritten on disk into its buffer.
    virtual bool ReloadFile(const std::string& fileName) = 0;
    // Writes text over a file, as saving its buffer would; false with the reason on failure.
    virtual bool WriteFile(const std::string& fileName, std::string_view text,
                           std::string& error) = 0;
};

class IKeyboardServices {
public:
    virtual ~IKeyboardServices() = default;
    virtual int AddKeyboardBinding(std::shared_ptr<IKeyboardBinding> binding) = 0;
    virtual void RemoveKeyboardBinding(int index) = 0;
};

class IIdeServices {
public:
    virtual ~IIdeServices() = default;
    virtual int AddNotifier(std::shared_ptr<IIdeNotifier> notifier) = 0;
    virtual void RemoveNotifier(int index) = 0;
    // Environment options: "LibraryPath", "BrowsingPath", "VisibleGutter", "GutterWidth",
    // "EditorFont", "FontSize"; none for an unknown name.
    virtual std::optional<std::string> EnvironmentOption(const std::string& name) const = 0;
    // Expands the IDE's variables and environment variables, written "$(NAME)", in a text.
    virtual std::string ExpandVariables(const std::string& text) const = 0;
};

class IMenuServices {
public:
    virtual ~IMenuServices() = default;
    virtual THostMenuItem& MainMenu() = 0;
    virtual THostActionList& ActionList() = 0;
};

// The host's clipboard: plain text plus named private formats (copied code items).
class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual std::string Text() const = 0;
    virtual void SetText(std::string text) = 0;
    virtual bool HasFormat(const std::string& format) const = 0;
    virtual std::optional<std::string> Data(const std::string& format) const = 0;
    // Replaces the whole clipboard content with one format.
    virtual void SetData(const std::string& format, std::string data) = 0;
};

class IShell {
public:
    virtual ~IShell() = default;
    // Opens a document with the desktop's default action; answers whether it was handed on.
    virtual bool OpenDocument(const std::string& path) = 0;
};

class IHostServices {
public:
    virtual ~IHostServices() = default;
    virtual IWizardServices* WizardServices() = 0;
    virtual IModuleServices* ModuleServices() = 0;
    virtual IEditorServices* EditorServices() = 0;
    virtual IActionServices* ActionServices() = 0;
    virtual IKeyboardServices* KeyboardServices() = 0;
    virtual IIdeServices* IdeServices() = 0;
    virtual IMenuServices* MenuServices() = 0;
    virtual IClipboard* Clipboard() = 0;
    virtual IShell* Shell() = 0;
    virtual IEventLoop* EventLoop() = 0;
};

} // namespace wf
