#pragma once
// Callbacks from the host into the system: the expert itself, IDE-wide file notifications,
// editor and module notifications, and key bindings. Every method has an empty default so an
// implementer overrides only what it needs.
#include <functional>
#include <string>

namespace wf {

class IEditView;
class IModule;

// File notification kinds, numbered as the host sends them.
enum TFileNotification : int {
    fnFileOpening = 0,
    fnFileOpened = 1,
    fnFileClosing = 2,
    fnPackageInstalled = 7,
    fnPackageUninstalled = 8,
    fnActiveProjectChanged = 9,
};

// View notification operations.
enum TViewOperation : int { voInserted = 0, voRemoved = 1 };

class IExpert {
public:
    virtual ~IExpert() = default;
    virtual std::string IDString() const = 0;
    virtual std::string Name() const = 0;
    virtual void Execute() {}
};

class INotifier {
public:
    virtual ~INotifier() = default;
    virtual void AfterSave() {}
    virtual void BeforeSave() {}
    virtual void Destroyed() {}
    virtual void Modified() {}
};

class IIdeNotifier : public INotifier {
public:
    virtual void FileNotification(TFileNotification kind, const std::string& fileName,
                                  bool& cancel) {}
};

class IEditorNotifier : public INotifier {
public:
    virtual void ViewActivated(IEditView& view) {}
    virtual void ViewNotification(IEditView& view, TViewOperation operation) {}
};

class IModuleNotifier : public INotifier {
public:
    // Answers whether the file may be written over; true when nothing objects.
    virtual bool CheckOverwrite() { return true; }
    virtual void ModuleRenamed(const std::string& oldName, const std::string& newName) {}
};

// Receives the shortcuts of a key binding when the binding is added.
class IKeyBindingRegistrar {
public:
    virtual ~IKeyBindingRegistrar() = default;
    // `shortcut` reads like "Ctrl+Shift+E".
    virtual void AddKeyBinding(const std::string& shortcut, std::function<void()> handler) = 0;
};

class IKeyboardBinding {
public:
    virtual ~IKeyboardBinding() = default;
    virtual std::string Name() const = 0;
    virtual void BindKeyboard(IKeyBindingRegistrar& registrar) = 0;
};

} // namespace wf
