#include "lsp/command_runner.h"

#include "common/exceptions.h"
#include "common/format.h"
#include "common/text.h"
#include "editing/framework/editor_messages.h"
#include "editing/pascal/copy/pascal_entity_copier.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/sorting/sorting_hints.h"
#include "editing/sync/ide_edit_synchronizer.h"
#include "editing/views/editor_interface.h"
#include "engine/explorers/pascal/delphi_module_explorer.h"
#include "engine/model/messages_item.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"
#include "engine/model/source_language.h"
#include "host/workspace.h"
#include "ide/buffer_text.h"
#include "settings/surround_templates.h"

#include <algorithm>
#include <cctype>
#include <functional>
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

bool Holds(const TCodeItem& item, int line) {
    return item.LineNr() >= 0 && item.LineNr() <= line && line <= item.EndLine();
}

// The innermost class-like type that a sort rewrites around the line; from inside a method
// implementation, the class of its declaration.
TCodeItem* ClassAt(TModuleItem& module, int line, int column) {
    TCodeItem* best = nullptr;
    for (TCodeItem* cls : TSortingHintsExtractor::ClassLikeTypes(module))
        if (Holds(*cls, line) && (!best || cls->LineNr() >= best->LineNr())) best = cls;
    if (best) return best;
    for (TCodeItem* item = module.ItemAt(line, column); item; item = item->Owner()) {
        if (item->Kind() != ckMethodImpl) continue;
        TProcItem* decl = static_cast<TProcItem*>(item)->DeclItem();
        TCodeItem* owner = decl ? decl->Owner() : nullptr;
        const auto classes = TSortingHintsExtractor::ClassLikeTypes(module);
        if (owner && std::find(classes.begin(), classes.end(), owner) != classes.end())
            return owner;
    }
    return nullptr;
}

TUsesClause* UsesClauseAt(TModuleItem& module, int line) {
    TUsesClause* found = nullptr;
    std::function<void(TCodeItem*)> visit = [&](TCodeItem* c) {
        if (c->Kind() == ckUses && Holds(*c, line)) found = static_cast<TUsesClause*>(c);
        if (c->Kind() == ckModuleSection) c->ForEachChild(visit);
    };
    module.ForEachChild(visit);
    return found;
}

// The section that the position lies in; the implementation when it lies in none.
TModuleSectionKind SectionAt(TModuleItem& module, int line, int column) {
    for (TCodeItem* item = module.ItemAt(line, column); item; item = item->Owner())
        if (item->Kind() == ckModuleSection)
            return static_cast<TModuleSectionItem*>(item)->Section();
    return msImplementation;
}

// The routine implementation around the position (the outermost one, whose var section a new
// local variable joins).
TProcItem* RoutineAt(TModuleItem& module, int line, int column) {
    TProcItem* found = nullptr;
    for (TCodeItem* item = module.ItemAt(line, column); item; item = item->Owner())
        if (InKinds(kRoutineKinds, item->Kind())) found = static_cast<TProcItem*>(item);
    if (found && found->ImplItem()) found = found->ImplItem();
    return found && found->Kind() != ckMethod ? found : nullptr;
}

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

constexpr const char* kEditCommands[] = {
    "QorDefaultSortClassAction",
    "QorDefaultSortAllClassesAction",
    "QorNormalizeUsesAction",
    "QorNormalizeUsesAlternateAction",
    "QorUseUnitAction",
    "QorAddLocalVarAction",
    "QorAddProcedureAction",
    "QorCopyEntityAction",
    "QorPasteEntityAction",
    "QorDuplicateLinesAction",
    "QorReverseLinesAction",
    "QorEmbraceWithTemplateAction",
    "QorSortImplementationLikeInterfaceAction",
};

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
    return std::find(std::begin(kEditCommands), std::end(kEditCommands), action) !=
           std::end(kEditCommands);
}

TCommandTargets FindTargets(TModuleItem& module, int line, int column) {
    TCommandTargets t;
    if (TCodeItem* cls = ClassAt(module, line, column)) {
        t.ClassName = cls->Name();
        t.ClassIsUnsorted = !TSortingHintsExtractor(PascalSortingOptions()).IsSorted(*cls);
        const std::vector<TCodeItem*> impls = ClassImplementations(*cls);
        t.ImplementationsOutOfOrder =
            !std::is_sorted(impls.begin(), impls.end(), [](TCodeItem* a, TCodeItem* b) {
                return static_cast<TProcItem*>(a)->DeclItem()->LineNr() <
                       static_cast<TProcItem*>(b)->DeclItem()->LineNr();
            });
    }
    t.InUsesClause = UsesClauseAt(module, line) != nullptr;
    if (TProcItem* routine = RoutineAt(module, line, column)) t.RoutineName = routine->Name();
    if (TCodeItem* entity = EntityAt(module, line, column)) t.EntityName = entity->Name();
    return t;
}

TCommandOutput RunEditCommand(const std::string& action, const TCommandInput& input,
                              std::string& copyBuffer) {
    if (!IsEditCommand(action)) throw std::invalid_argument(action + " is not an editing command");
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
    const bool linesOnly = action == "QorDuplicateLinesAction" ||
                           action == "QorReverseLinesAction" ||
                           action == "QorEmbraceWithTemplateAction";
    if (!linesOnly)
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

    const int line = input.Line, column = input.Column;
    {
        TEditCommand command(editor);
        if (action == "QorDefaultSortClassAction") {
            TCodeItem* cls = ClassAt(*module, line, column);
            if (!cls) throw EVlmToolsException(msg::kNoEntityAtPosition);
            editor.DefaultSort(*cls);
        } else if (action == "QorDefaultSortAllClassesAction") {
            // The classes a sort would rewrite, bottom to top so that the lines of the classes
            // above stay where they are; one that cannot be sorted (or whose question was
            // answered with Cancel) stays as it was and the others are sorted.
            const TSortingHintsExtractor hints(editor.SortingOptions());
            auto sortOne = [&](TCodeItem& item, const std::function<void()>& sort) {
                try {
                    sort();
                } catch (const ENothingToArrange&) {
                } catch (const EAbort&) {
                    output.Messages.push_back(item.Name() + " was left as it was");
                } catch (const EVlmToolsException& e) {
                    output.Messages.push_back(item.Name() + " was left as it was: " + e.what());
                }
            };
            auto classes = TSortingHintsExtractor::ClassLikeTypes(*module);
            for (auto it = classes.rbegin(); it != classes.rend(); ++it)
                if (hints.ShouldCheck(**it, true) && !hints.IsSorted(**it))
                    sortOne(**it, [&] { editor.DefaultSort(**it); });
            if (editor.SortingOptions().SortingHints().Contains(shModule))
                sortOne(*module, [&] { editor.DefaultSort(*module); });
        } else if (action == "QorSortImplementationLikeInterfaceAction") {
            std::vector<TCodeItem*> classes;
            if (TCodeItem* cls = ClassAt(*module, line, column))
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
        } else if (action == "QorNormalizeUsesAction" ||
                   action == "QorNormalizeUsesAlternateAction") {
            bool singleLine = editor.SortingOptions().ForceSingleLineUses();
            if (action == "QorNormalizeUsesAlternateAction") singleLine = !singleLine;
            std::vector<TUsesClause*> clauses;
            if (TUsesClause* at = UsesClauseAt(*module, line))
                clauses.push_back(at);
            else
                for (TModuleSectionKind section : {msInterface, msImplementation})
                    if (TUsesClause* c = editor.FindUsesClause(section);
                        c && std::find(clauses.begin(), clauses.end(), c) == clauses.end())
                        clauses.push_back(c);
            if (clauses.empty()) throw EVlmToolsException("No uses clause at cursor position");
            // Bottom to top: the clauses above keep their lines.
            for (auto it = clauses.rbegin(); it != clauses.rend(); ++it)
                editor.FormatUsesClause(**it, singleLine);
        } else if (action == "QorUseUnitAction") {
            const auto units = StringArgument(input, "units", action);
            TModuleSectionKind section = SectionAt(*module, line, column);
            const std::string wanted = input.Arguments.value("section", std::string());
            if (SameText(wanted, "interface")) section = msInterface;
            if (SameText(wanted, "implementation")) section = msImplementation;
            if (!HasInterfaceSection(*module)) section = msInterface;
            const auto added = editor.AddUnitsToUses(units, section);
            output.Messages.push_back(added.empty() ? "The units are used already"
                                                    : "Added: " + Join(added, ", "));
        } else if (action == "QorAddLocalVarAction") {
            const std::string name = StringArgument(input, "name", action).front();
            const std::string type = StringArgument(input, "type", action).front();
            TProcItem* routine = RoutineAt(*module, line, column);
            if (!routine) throw EVlmToolsException("No method or procedure at cursor position");
            editor.AddLocalVar(*routine, name, type);
        } else if (action == "QorAddProcedureAction") {
            // The routine is described by its parts; a result type makes it a function.
            const std::string name = StringArgument(input, "name", action).front();
            const json& args = input.Arguments;
            const std::string result = Trim(args.value("result", std::string()));
            auto templ = std::make_unique<TProcData>();
            templ->SetLanguage(&PascalLanguage());
            templ->SetName(name);
            templ->SetMethodKind(result.empty() ? mkProcedure : mkFunction);
            templ->SetParameters(Trim(args.value("parameters", std::string())));
            templ->SetDataName(result);
            templ->SetVisibility(args.value("public", false) ? scPublic : scPrivate);
            TCodeItem* parent = module.get();
            if (args.value("local", false)) {
                parent = RoutineAt(*module, line, column);
                if (!parent) throw EVlmToolsException("No method or procedure at cursor position");
            }
            editor.AddProcedure(parent, *templ);
        } else if (action == "QorCopyEntityAction") {
            TCodeItem* entity = EntityAt(*module, line, column);
            if (!entity) throw EVlmToolsException(msg::kNoEntityAtPosition);
            TStringList lines(SplitLines(input.Text));
            copyBuffer = TPascalEntityCopier(lines).Copy({entity});
            output.Messages.push_back("Copied " + entity->Name());
        } else if (action == "QorPasteEntityAction") {
            if (copyBuffer.empty()) throw EVlmToolsException("Nothing to paste");
            TCodeItem* target = ClassAt(*module, line, column);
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
            context.Values["modulename"] = module->Name();
            for (TCodeItem* item = module->ItemAt(line, column); item; item = item->Owner()) {
                if (InKinds(kTypeKinds, item->Kind()) && !context.Values.count("classname"))
                    context.Values["classname"] = item->Name();
                if (InKinds(kRoutineKinds, item->Kind()) && !context.Values.count("membername"))
                    context.Values["membername"] = item->Name();
            }
            TSurroundWithHandler::FillStandardMacros(context);
            editor.BeginEdit(false, true);
            editor.Scratch().Assign(TSurroundWithHandler().Apply(*snippet, context));
            editor.ReplaceLines(nullptr, first, false, last - first + 1);
            editor.EndEdit();
        } else if (action == "QorDuplicateLinesAction") {
            editor.DuplicateLines();
        } else if (action == "QorReverseLinesAction") {
            editor.ReverseLines();
        }
    }
    output.Text = ReadBufferText(*buffer);
    return output;
}

} // namespace wf::lsp
