#pragma once
// Bases of the small tools and text wizards that work for a module editor.
namespace wf {

class TModuleEditor;

class TModuleEditorTool {
public:
    explicit TModuleEditorTool(TModuleEditor& editor) : editor_(editor) {}
    virtual ~TModuleEditorTool() = default;
    TModuleEditor& Editor() const { return editor_; }

private:
    TModuleEditor& editor_;
};

class TModuleEditorWizard : public TModuleEditorTool {
public:
    explicit TModuleEditorWizard(TModuleEditor& editor) : TModuleEditorTool(editor) {}
    // Runs the wizard; nothing in the base.
    virtual void Execute() {}
    // Whether the wizard applies to the editor's current state; nothing to do in the base.
    virtual void Update() {}
};

} // namespace wf
