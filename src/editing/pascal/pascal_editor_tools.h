#pragma once
// The tools of the Pascal editor: a base that knows the editor's Pascal side, the navigator
// between declarations and implementations, and the mover of units between uses clauses.
#include "editing/framework/module_editor_tools.h"
#include "editing/pascal/pascal_module_editor.h"

#include <string>

namespace wf {

class TPascalEditorTool : public TModuleEditorTool {
public:
    explicit TPascalEditorTool(TPascalModuleEditor& editor)
        : TModuleEditorTool(editor), pascal_(editor) {}
    TPascalModuleEditor& PascalEditor() const { return pascal_; }

private:
    TPascalModuleEditor& pascal_;
};

class TPascalEditorWizard : public TModuleEditorWizard {
public:
    explicit TPascalEditorWizard(TPascalModuleEditor& editor)
        : TModuleEditorWizard(editor), pascal_(editor) {}
    TPascalModuleEditor& PascalEditor() const { return pascal_; }

private:
    TPascalModuleEditor& pascal_;
};

// Jumps between a routine's declaration and its implementation.
class TPascalNavigator : public TPascalEditorTool {
public:
    using TPascalEditorTool::TPascalEditorTool;
    // The line of the partner of the routine at `line` (declaration <-> implementation); -1 when
    // the line holds no routine or the routine has no partner.
    int PartnerLine(int line) const;
};

// Moves a unit between the interface and implementation uses clauses, as one command.
class TUsesClauseMover : public TPascalEditorTool {
public:
    using TPascalEditorTool::TPascalEditorTool;
    void Move(const std::string& unit, TModuleSectionKind to);
};

} // namespace wf
