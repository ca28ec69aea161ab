#include "sort_command.h"

#include "common/exceptions.h"
#include "common/text.h"
#include "edit_session.h"
#include "editing/pascal_module_editor.h"
#include "editing/sorting_hints.h"
#include "engine/model/module_item.h"
#include "engine/model/type_items.h"

#include <algorithm>
#include <iostream>

namespace wf::cli {

namespace {

struct TSortArgs {
    std::string File;
    std::string ClassName;
    TEditCommandOptions Edit;
};

// Sorts the classes bottom to top; the editor keeps the lines of the classes above in step.
void SortModule(TEditContext& c, const std::string& className, int& skipped, std::ostream& err) {
    std::vector<TCodeItem*> classes = TSortingHintsExtractor::ClassLikeTypes(c.Module);
    if (!className.empty()) {
        std::erase_if(classes, [&](TCodeItem* t) { return !SameText(t->Name(), className); });
        if (classes.empty()) throw EVlmToolsException("no class named " + className);
    }
    std::reverse(classes.begin(), classes.end());
    for (TCodeItem* cls : classes) {
        try {
            c.Editor.DefaultSort(*cls);
        } catch (const ENothingToArrange&) {
        } catch (const EAbort&) {
            ++skipped;
            err << "wayfinder: skipped " << cls->Name()
                << ": it contains compiler directives that sorting would erase\n";
        } catch (const EVlmToolsException& e) {
            ++skipped;
            err << "wayfinder: skipped " << cls->Name() << ": " << e.what() << "\n";
        }
    }
    if (className.empty()) {
        try {
            c.Editor.DefaultSort(c.Module);
        } catch (const ENothingToArrange&) {
        }
    }
}

} // namespace

void AddSortCommand(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand("sort", "Sort the members of classes by the sorting options");
    auto args = std::make_shared<TSortArgs>();
    cmd->add_option("file", args->File, "The unit to sort")->required();
    cmd->add_option("--class", args->ClassName, "Sort only this class");
    AddEditCommandOptions(*cmd, args->Edit);
    cmd->callback([args, &exitCode] {
        LoadEditingSettings(args->Edit);
        int skipped = 0;
        exitCode = EditFile(
            args->File, args->Edit.DryRun, true,
            [&](TEditContext& c) { SortModule(c, args->ClassName, skipped, std::cerr); }, std::cout,
            std::cerr);
        // Asked for one class and could not sort it: that is a failure.
        if (exitCode == 0 && skipped > 0 && !args->ClassName.empty()) exitCode = 1;
    });
}

} // namespace wf::cli
