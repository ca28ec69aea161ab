/*
 * Offers and applies surround templates to Pascal lines. Choices walks the context's template tree
 * and skips C# templates, and Actions turns each name it lists into one action that carries the
 * name as the "template" argument. Apply looks that name up and fills a template context with the
 * selected lines, the block indention, the identifier at the caret and the caret and standard
 * macros. It then replaces the selected lines with the handler's output inside one edit. Check
 * always allows, so every failure reaches the caller as an exception from Apply.
 */
#include "editing/pascal/refactorings/surround_refactoring.h"

#include "common/exceptions.h"
#include "common/text.h"
#include "editing/framework/module_editor_options.h"
#include "editing/framework/string_list.h"
#include "editing/framework/text_helpers.h"
#include "editing/pascal/pascal_module_editor.h"
#include "snippets/caret_macros.h"
#include "snippets/surround_templates.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace wf {

namespace {

// The key of the only argument, shared by Arguments, Choices, Actions and Apply.
constexpr const char* kTemplate = "template";

// C# templates do not apply to Pascal code.
bool ForPascal(const TEmbraceSnippet& snippet) {
    return snippet.Language != kCSharpTemplateLanguage;
}

} // namespace

std::string TSurroundRefactoring::Name() const {
    return "QorEmbraceWithTemplateAction";
}
std::string TSurroundRefactoring::ShortName() const {
    return "surround";
}
std::string TSurroundRefactoring::Caption() const {
    return "Surround With Template";
}
TModelNeed TSurroundRefactoring::Needs() const {
    return TModelNeed::LinesAlone;
}
TSelectionNeed TSurroundRefactoring::Selection() const {
    return TSelectionNeed::Wraps;
}
std::vector<TRefactoringArgument> TSurroundRefactoring::Arguments() const {
    return {{kTemplate, TArgumentType::Choice, "Surround template", "", true}};
}

// Depth first, in the order of the templates' tree.
std::vector<std::string> TSurroundRefactoring::Choices(const std::string& argument,
                                                       const TRefactoringContext& context) const {
    std::vector<std::string> names;
    // Any other argument, or a context without templates, has no choices and gets the empty list.
    if (argument != kTemplate || !context.Templates) return names;
    // A std::function so that the lambda can call itself for child nodes; a node's own snippets
    // come before those of its children.
    std::function<void(const TEmbraceSnippetNode&)> visit = [&](const TEmbraceSnippetNode& node) {
        for (const TEmbraceSnippet& snippet : node.Snippets)
            if (ForPascal(snippet)) names.push_back(snippet.Name);
        for (const auto& child : node.Nodes) visit(*child);
    };
    visit(context.Templates->Root());
    return names;
}

// Which template is known only once one is named; Apply says when it is not.
TRefactoringCheck TSurroundRefactoring::Check(const TModuleItem&,
                                              const TRefactoringRequest&) const {
    return TRefactoringCheck::Allow();
}

std::vector<TRefactoringAction>
TSurroundRefactoring::Actions(const TModuleItem&, const TRefactoringRequest& request) const {
    std::vector<TRefactoringAction> actions;
    // No action is offered without a selection, though Apply itself works on the request's lines.
    if (!request.Selected) return actions;
    for (const std::string& name : Choices(kTemplate, request.Context))
        actions.push_back({"Surround with " + name, {{kTemplate, name}}});
    return actions;
}

std::string TSurroundRefactoring::Apply(TPascalModuleEditor& editor,
                                        const TRefactoringRequest& request) const {
    const std::string name = request.Argument(kTemplate);
    // A name that is empty or only whitespace is refused before any lookup.
    if (Trim(name).empty())
        throw std::invalid_argument(Name() + " needs the argument \"" + kTemplate + "\"");
    const TEmbraceSnippet* snippet =
        request.Context.Templates ? request.Context.Templates->Root().FindSnippet(name) : nullptr;
    // A C# template found by name is refused like a missing one, so Apply accepts only names that
    // Choices could list.
    if (!snippet || !ForPascal(*snippet))
        throw EVlmToolsException("No surround template named \"" + name + "\"");
    const std::vector<std::string>& lines = editor.Lines()->Lines();
    const int first = request.FirstLine(), last = request.LastLine();
    // Only the two ends are checked against the buffer; first and last come from the request as
    // they are.
    if (first < 0 || last >= int(lines.size()))
        throw EVlmToolsException("The selection lies outside the text");
    const TTextPoint caret = request.CaretPoint();
    TSurroundTemplateContext context;
    context.BlockIndention = editor.Options().BlockIndention();
    context.SelectedLines.assign(lines.begin() + first, lines.begin() + last + 1);
    // Taken from the caret's line when that line lies in the text, otherwise from the selection's
    // first line; the column is used unchanged.
    context.Values["token"] =
        IdentifierAt(lines[caret.Line >= 0 && caret.Line < int(lines.size()) ? caret.Line : first],
                     caret.Column);
    FillCaretMacros(context.Values, editor.Module(), caret.Line, caret.Column);
    TSurroundWithHandler::FillStandardMacros(context);
    editor.BeginEdit(false, true);
    editor.Scratch().Assign(TSurroundWithHandler().Apply(*snippet, context));
    editor.ReplaceLines(nullptr, first, false, last - first + 1);
    editor.EndEdit();
    // An empty message: the edit itself is the result.
    return {};
}

} // namespace wf
