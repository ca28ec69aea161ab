#pragma once
// Modules (a unit, a project, the project group) and the files that edit them.
#include <memory>
#include <optional>
#include <string>

namespace wf {

class IEditBuffer;
class IModuleNotifier;

enum class TModuleKind { mkUnit, mkProject, mkProjectGroup };

// One file of a module. A source editor is a file editor that holds an edit buffer.
class IModuleFileEditor {
public:
    virtual ~IModuleFileEditor() = default;
    virtual std::string FileName() const = 0;
    // The edit buffer when this editor edits source text, else null.
    virtual IEditBuffer* AsSourceEditor() = 0;
};

class IModule {
public:
    virtual ~IModule() = default;
    virtual std::string FileName() const = 0;
    virtual TModuleKind Kind() const = 0;
    virtual int FileEditorCount() const = 0;
    virtual IModuleFileEditor* FileEditor(int index) = 0;
    // Project options by name (for a project: "DCC_UnitSearchPath", "DCC_Define",
    // "DCC_UnitAlias", "DCC_Namespace"); none for other modules or unknown names.
    virtual std::optional<std::string> ProjectOption(const std::string& name) const = 0;
    virtual int AddNotifier(std::shared_ptr<IModuleNotifier> notifier) = 0;
    virtual void RemoveNotifier(int index) = 0;
};

// The module's source editor: its first file editor that edits a ".pas" or ".cs" file.
IEditBuffer* SourceEditorOf(IModule& module);

} // namespace wf
