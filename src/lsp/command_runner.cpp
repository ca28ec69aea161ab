#include "lsp/command_runner.h"

#include "common/exceptions.h"
#include "common/format.h"
#include "common/text.h"
#include "editing/framework/editor_messages.h"
#include "editing/pascal/copy/pascal_entity_copier.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/refactorings/cursor_targets.h"
#include "editing/pascal/refactorings/pascal_refactorings.h"
#include "editing/pascal/sorting/pascal_class_sorting.h"
#include "editing/pascal/sorting/sorting_hints.h"
#include "editing/pascal/sorting/sorting_options.h"
#include "editing/sync/ide_edit_synchronizer.h"
#include "editing/views/editor_interface.h"
#include "engine/explorers/pascal/delphi_module_explorer.h"
#include "engine/model/messages_item.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"
#include "host/workspace.h"
#include "ide/buffer_text.h"
#include "settings/caret_macros.h"
#include "settings/surround_templates.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace wf::lsp {

using nlohmann::json;

namespace {

constexpr const char* kNormalizeUsesAlternate = "QorNormalizeUsesAlternateAction";

// The view the commands read the cursor and the selection from: the position the client sent.
class TRequestView : public TEditorInterface {
public:
    explicit TRequestView(const TCommandInput& input) : input_(input) {}
    bool GetCursorPos(int& line, int& column) override {
        line = input_.Line;
        column = input_.Column - 1;
        return true;
    }
    bool GetSelection(TEditorBlock& block) override {
        if (!input_.HasSelection) return false;
        block = {input_.SelStartColumn, input_.SelStartLine, input_.SelEndColumn,
                 input_.SelEndLine};
        return true;
    }

private:
    const TCommandInput& input_;
};

// What copy takes: the member or type at the position.
TCodeItem* EntityAt(TModuleItem& module, int line, int column) {
    for (TCodeItem* item = module.ItemAt(line, column); item; item = item->Owner()) {
        if (item->Kind() == ckModule) return nullptr;
        if (InKinds(kTypeKinds | kRoutineKinds, item->Kind()) || item->Kind() == ckField ||
            item->Kind() == ckProperty || item->Kind() == ckEvent)
            return item->LineNr() >= 0 ? item : nullptr;
    }
    return nullptr;
}

std::vector<std::string> StringArgument(const TCommandInput& input, const char* name,
                                        const std::string& action) {
    const json& args = input.Arguments;
    std::vector<std::string> out;
    if (args.is_object() && args.contains(name)) {
        const json& v = args[name];
        if (v.is_string()) out.push_back(v.get<std::string>());
        if (v.is_array())
            for (const json& e : v)
                if (e.is_string() && !Trim(e.get<std::string>()).empty())
                    out.push_back(Trim(e.get<std::string>()));
    }
    if (out.empty() || Trim(out.front()).empty())
        throw std::invalid_argument(action + " needs the argument \"" + name + "\"");
    return out;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// The commands the server carries out itself; the others are refactorings of the registry.
constexpr const char* kServerCommands[] = {
    kNormalizeUsesAlternate,
    "QorCopyEntityAction",
    "QorPasteEntityAction",
    "QorEmbraceWithTemplateAction",
    "QorSortImplementationLikeInterfaceAction",
};

// The command's argument object as the registry's named texts: a list becomes its elements
// joined by commas, a flag "true" or "false".
std::map<std::string, std::string> RefactoringArguments(const json& args) {
    std::map<std::string, std::string> out;
    if (!args.is_object()) return out;
    for (auto& [name, value] : args.items()) {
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

// The registry's operation for a command; the alternate layout of the uses clauses is the
// normalization with the other layout.
const IRefactoring* RegistryOperation(const std::string& action) {
    return PascalRefactorings().Find(action == kNormalizeUsesAlternate ? "QorNormalizeUsesAction"
                                                                       : action);
}

// The identifier under (or just before) a 1-based column.
std::string WordAt(const std::string& line, int column) {
    auto isWord = [](char c) { return std::isalnum((unsigned char)c) || c == '_'; };
    size_t at = std::min(line.size(), size_t(std::max(column - 1, 0)));
    size_t start = at, end = at;
    while (start > 0 && isWord(line[start - 1])) --start;
    while (end < line.size() && isWord(line[end])) ++end;
    return line.substr(start, end - start);
}

} // namespace

bool IsEditCommand(const std::string& action) {
    return RegistryOperation(action) ||
           std::find(std::begin(kServerCommands), std::end(kServerCommands), action) !=
               std::end(kServerCommands);
}

bool WorksOnLinesAlone(const std::string& action) {
    return action == "QorDuplicateLinesAction" || action == "QorReverseLinesAction" ||
           action == "QorEmbraceWithTemplateAction";
}

TRefactoringRequest RefactoringRequest(const TCommandInput& input) {
    TRefactoringRequest request;
    request.At = {input.Line, input.Column};
    if (input.HasSelection) {
        // A selection that ends at the start of a line leaves that line out.
        const bool forward = input.SelStartLine <= input.SelEndLine;
        int first = forward ? input.SelStartLine : input.SelEndLine;
        int last = forward ? input.SelEndLine : input.SelStartLine;
        const int endColumn = forward ? input.SelEndColumn : input.SelStartColumn;
        if (endColumn == 0 && last > first) --last;
        if (first != input.Line) {
            const int startColumn = forward ? input.SelStartColumn : input.SelEndColumn;
            request.At = {first, startColumn + 1};
        }
        request.SelectionEndLine = last;
    }
    request.Arguments = RefactoringArguments(input.Arguments);
    return request;
}

TCommandTargets FindTargets(TModuleItem& module, int line, int column) {
    TCommandTargets t;
    if (TCodeItem* cls = ClassAtLine(module, line)) {
        t.ClassName = cls->Name();
        const std::vector<TCodeItem*> impls = ClassImplementations(*cls);
        t.ImplementationsOutOfOrder =
            !std::is_sorted(impls.begin(), impls.end(), [](TCodeItem* a, TCodeItem* b) {
                return static_cast<TProcItem*>(a)->DeclItem()->LineNr() <
                       static_cast<TProcItem*>(b)->DeclItem()->LineNr();
            });
    }
    if (TCodeItem* entity = EntityAt(module, line, column)) t.EntityName = entity->Name();
    return t;
}

TCommandOutput RunEditCommand(const std::string& action, const TCommandInput& input,
                              std::string& copyBuffer) {
    if (!IsEditCommand(action)) throw std::invalid_argument(action + " is not an editing command");
    const IRefactoring* operation = RegistryOperation(action);
    RegisterPascalEditor();
    THostWorkspace workspace;
    THostEditBuffer* buffer = workspace.OpenText(input.FileName, input.Text);
    if (!buffer) throw EVlmToolsException("The document cannot be opened for editing");
    TDelphiModuleExplorer explorer;
    explorer.Explore(nullptr, false, input.Text);
    std::unique_ptr<TModuleItem> module = explorer.TakeModule();
    if (!module) throw EVlmToolsException("The document has no code model");
    // A model read past syntax errors may place items wrongly; only the commands that work on
    // lines alone run on such a unit.
    if (!WorksOnLinesAlone(action))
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
    editor.SetInform([&](const std::string& text) { output.Messages.push_back(text); });

    if (operation) {
        TRefactoringRequest request = RefactoringRequest(input);
        if (action == kNormalizeUsesAlternate)
            request.Arguments["singleLine"] =
                editor.SortingOptions().ForceSingleLineUses() ? "false" : "true";
        const TRefactoringEdit edit = ApplyRefactoring(*operation, editor, request);
        if (!edit.Summary.empty()) output.Messages.push_back(edit.Summary);
        output.Text = ReadBufferText(*buffer);
        return output;
    }

    const int line = input.Line, column = input.Column;
    {
        TEditCommand command(editor);
        if (action == "QorSortImplementationLikeInterfaceAction") {
            std::vector<TCodeItem*> classes;
            if (TCodeItem* cls = ClassAtLine(*module, line))
                classes.push_back(cls);
            else
                classes = TSortingHintsExtractor::ClassLikeTypes(*module);
            for (auto it = classes.rbegin(); it != classes.rend(); ++it) {
                std::vector<TCodeItem*> order = ClassImplementations(**it);
                if (order.size() < 2) continue;
                std::stable_sort(order.begin(), order.end(), [](TCodeItem* a, TCodeItem* b) {
                    return static_cast<TProcItem*>(a)->DeclItem()->LineNr() <
                           static_cast<TProcItem*>(b)->DeclItem()->LineNr();
                });
                editor.Rearrange(**it, {}, kRearrangeImplementations, order);
            }
        } else if (action == "QorCopyEntityAction") {
            TCodeItem* entity = EntityAt(*module, line, column);
            if (!entity) throw EVlmToolsException(msg::kNoEntityAtPosition);
            TStringList lines(SplitLines(input.Text));
            copyBuffer = TPascalEntityCopier(lines).Copy({entity});
            output.Messages.push_back("Copied " + entity->Name());
        } else if (action == "QorPasteEntityAction") {
            if (copyBuffer.empty()) throw EVlmToolsException("Nothing to paste");
            TCodeItem* target = ClassAtLine(*module, line);
            if (!target) target = module.get();
            if (PasteEntities(editor, target, copyBuffer) == 0)
                throw EVlmToolsException("Nothing to paste");
        } else if (action == "QorEmbraceWithTemplateAction") {
            const std::string name = StringArgument(input, "template", action).front();
            const TEmbraceSnippet* snippet =
                input.Templates ? input.Templates->Root().FindSnippet(name) : nullptr;
            if (!snippet || snippet->Language == 2)
                throw EVlmToolsException("No surround template named \"" + name + "\"");
            const std::vector<std::string> lines = SplitLines(input.Text);
            int first = line, last = line;
            if (input.HasSelection) {
                first = std::min(input.SelStartLine, input.SelEndLine);
                last = std::max(input.SelStartLine, input.SelEndLine);
                const int endColumn = input.SelStartLine <= input.SelEndLine ? input.SelEndColumn
                                                                             : input.SelStartColumn;
                if (endColumn == 0 && last > first) --last;
            }
            if (first < 0 || last >= int(lines.size()))
                throw EVlmToolsException("The selection lies outside the text");
            TSurroundTemplateContext context;
            context.BlockIndention = editor.Options().BlockIndention();
            context.SelectedLines.assign(lines.begin() + first, lines.begin() + last + 1);
            context.Values["token"] =
                WordAt(lines[line < int(lines.size()) ? line : first], column);
            FillCaretMacros(context.Values, module.get(), line, column);
            TSurroundWithHandler::FillStandardMacros(context);
            editor.BeginEdit(false, true);
            editor.Scratch().Assign(TSurroundWithHandler().Apply(*snippet, context));
            editor.ReplaceLines(nullptr, first, false, last - first + 1);
            editor.EndEdit();
        }
    }
    output.Text = ReadBufferText(*buffer);
    return output;
}

} // namespace wf::lsp
