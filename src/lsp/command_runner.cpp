/*
 * Runs one registry editing command headlessly. The client's text is put into a buffer of a
 * private workspace and parsed into a module model. A Pascal module editor, tied to that workspace
 * through a synchronizer, edits it, and the text is read back. A request view gives the editor the
 * client's cursor and selection, and the command's JSON arguments become named texts.
 */
#include "lsp/command_runner.h"

#include "common/exceptions.h"
#include "common/format.h"
#include "common/text.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/sorting/sorting_options.h"
#include "editing/sync/ide_edit_synchronizer.h"
#include "editing/views/editor_interface.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "engine/model/messages_item.h"
#include "engine/model/module_item.h"
#include "host/workspace.h"
#include "ide/buffer_text.h"

#include <stdexcept>

namespace wf::lsp {

using nlohmann::json;

namespace {

// The view the commands read the cursor and the selection from: the position the client sent.
class TRequestView : public TEditorInterface {
public:
    explicit TRequestView(const TCommandInput& input) : input_(input) {}
    bool GetCursorPos(int& line, int& column) override {
        line = input_.Line;
        // The input column is 1-based, but the editor interface answers a 0-based one, so column 5
        // comes out as 4; the line passes through unchanged.
        column = input_.Column - 1;
        return true;
    }
    bool GetSelection(TEditorBlock& block) override {
        if (!input_.HasSelection) return false;
        // The block is filled column first, then line, for the start and then the end.
        block = {input_.SelStartColumn, input_.SelStartLine, input_.SelEndColumn,
                 input_.SelEndLine};
        return true;
    }

private:
    // Held by reference, so the view must not outlive the input it was made from.
    const TCommandInput& input_;
};

// The command's argument object as the registry's named texts: a list becomes its elements
// joined by commas, a flag "true" or "false".
std::map<std::string, std::string> RefactoringArguments(const json& args) {
    std::map<std::string, std::string> out;
    if (!args.is_object()) return out;
    for (auto& [name, value] : args.items()) {
        // Only strings, booleans, integers and arrays are kept; non-string array elements are
        // dropped, so ["a",1,"b"] gives "a,b".
        if (name == "textDocument" || name == "position" || name == "range") continue;
        if (value.is_string()) out[name] = value.get<std::string>();
        if (value.is_boolean()) out[name] = value.get<bool>() ? "true" : "false";
        if (value.is_number_integer()) out[name] = std::to_string(value.get<int64_t>());
        if (value.is_array()) {
            std::vector<std::string> items;
            for (const json& e : value)
                if (e.is_string()) items.push_back(e.get<std::string>());
            out[name] = Join(items, ",");
        }
    }
    return out;
}

} // namespace

TRefactoringRequest RefactoringRequest(const TCommandInput& input) {
    TRefactoringRequest request;
    request.At = {input.Line, input.Column};
    // Selection columns are 0-based in the input, so one is added for the request: a selection
    // starting at column 0 begins at column 1.
    if (input.HasSelection)
        request.Select({input.SelStartLine, input.SelStartColumn + 1},
                       {input.SelEndLine, input.SelEndColumn + 1});
    request.Arguments = RefactoringArguments(input.Arguments);
    request.Context.Templates = input.Templates;
    request.Context.Confirm = input.Confirm;
    return request;
}

TCommandOutput RunEditCommand(const IRefactoring& operation, const TCommandInput& input,
                              std::string& copyBuffer) {
    if (operation.Result() != TRefactoringResult::Edit)
        throw std::invalid_argument(operation.Name() + " is not an editing command");
    RegisterPascalEditor();
    THostWorkspace workspace;
    THostEditBuffer* buffer = workspace.OpenText(input.FileName, input.Text);
    if (!buffer) throw EVlmToolsException("The document cannot be opened for editing");
    TDelphiModuleExplorer explorer;
    // The explorer parses the same text the buffer was opened with, so model positions and buffer
    // offsets describe one text.
    explorer.Explore(nullptr, false, input.Text);
    std::unique_ptr<TModuleItem> module = explorer.TakeModule();
    if (!module) throw EVlmToolsException("The document has no code model");
    // A model read past syntax errors may place items wrongly; only the commands that work on
    // lines alone run on such a unit.
    if (operation.Needs() != TModelNeed::LinesAlone)
        for (const TMessageDetails& m : explorer.Messages().MessageList())
            if (m.Severity == msError)
                throw EVlmToolsException(
                    Format("The unit has a syntax error at line %d (%s); correct it first", m.Line,
                           m.Text));

    TIDEEditSynchronizer synchronizer(workspace, false);
    synchronizer.SetConfirm(input.Confirm);
    TRequestView view(input);
    TPascalModuleEditor editor(module.get(), synchronizer, &view);
    editor.SetSortingOptions(&PascalSortingOptions());
    editor.SetConfirm(input.Confirm);
    TCommandOutput output;
    // The editor's messages are collected into output while the command runs, and the edit summary
    // is appended after them.
    editor.SetInform([&](const std::string& text) { output.Messages.push_back(text); });

    TRefactoringRequest request = RefactoringRequest(input);
    request.Context.CopyBuffer = &copyBuffer;
    const TRefactoringEdit edit = ApplyRefactoring(operation, editor, request);
    if (!edit.Summary.empty()) output.Messages.push_back(edit.Summary);
    // The result is read back from the buffer the editor changed; the workspace is destroyed on
    // return, so only this copy remains.
    output.Text = ReadBufferText(*buffer);
    return output;
}

} // namespace wf::lsp
