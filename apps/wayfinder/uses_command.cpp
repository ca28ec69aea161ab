#include "uses_command.h"

#include "common/exceptions.h"
#include "common/text.h"
#include "common/text_loading.h"
#include "editing/pascal_editor_service.h"
#include "editing/pascal_module_editor.h"
#include "editing/sorting_options.h"
#include "editing/unit_resolver.h"
#include "engine/explorers/explorer_registry.h"
#include "engine/explorers/pascal/delphi_module_explorer.h"
#include "engine/model/module_item.h"

#include <filesystem>
#include <iostream>

namespace wf::cli {

namespace {

// The interface declarations of every unit under the folders.
void LoadResolver(const std::vector<std::string>& folders, TModelUnitResolver& resolver,
                  std::ostream& err) {
    for (const std::string& folder : folders) {
        std::error_code ec;
        auto it = std::filesystem::recursive_directory_iterator(folder, ec);
        if (ec) {
            err << "wayfinder: cannot read folder " << folder << ": " << ec.message() << "\n";
            continue;
        }
        for (; it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (ec) break;
            if (!it->is_regular_file() ||
                ExplorerRegistry().LanguageOfFile(it->path().string()) != lanPascal)
                continue;
            LoadResult loaded = LoadTextFile(it->path().string());
            if (!loaded.decoded) continue;
            TDelphiModuleExplorer explorer;
            // Read whole: a unit with initialization code is never taken for unused.
            explorer.Explore(nullptr, false, loaded.decoded->text);
            resolver.AddModule(*explorer.TakeModule());
        }
    }
}

void CompleteUses(const TUsesArgs& args, TPascalModuleEditor& editor, TModuleItem& module,
                  std::ostream& out, std::ostream& err) {
    if (!editor.Options().AutoCompleteUsedUnits()) {
        err << "wayfinder: uses completion is off (AutoCompleteUsedUnits=False)\n";
        return;
    }
    TModelUnitResolver resolver;
    LoadResolver(args.Paths, resolver, err);
    editor.SetInform([&](const std::string& text) { out << text << "\n"; });
    const TAutoFixMode remove = args.RemoveUnused ? afmEnabled : afmDisabled;
    const int toEnd = INT32_MAX; // completion reads up to the last line there is
    if (module.IntfLineNr() >= 0 && module.ImplLineNr() > module.IntfLineNr()) {
        // The implementation first: completing the interface moves the lines below it.
        editor.AutoCompleteUses(module.ImplLineNr() + 1, toEnd, resolver, remove);
        editor.AutoCompleteUses(module.IntfLineNr() + 1, module.ImplLineNr() - 1, resolver,
                                afmDisabled);
    } else {
        editor.AutoCompleteUses(0, toEnd, resolver, afmDisabled);
    }
}

void EditUses(const TUsesArgs& args, TEditContext& c, std::ostream& out, std::ostream& err) {
    TPascalModuleEditor& editor = c.Editor;
    if (args.Complete) CompleteUses(args, editor, c.Module, out, err);
    const TModuleSectionKind section =
        SameText(args.Section, "implementation") ? msImplementation : msInterface;
    if (!args.Remove.empty()) {
        auto removed = editor.RemoveUnitsFromImplementationUses(args.Remove);
        if (!removed.empty()) out << "Removed: " << Join(removed, ", ") << "\n";
    }
    if (!args.Add.empty()) {
        auto added = editor.AddUnitsToUses(args.Add, section);
        if (!added.empty()) out << "Added: " << Join(added, ", ") << "\n";
    }
    if (args.FormatClauses) {
        const bool singleLine = args.SingleLine || editor.SortingOptions().ForceSingleLineUses();
        TPascalEditorService(editor).FormatUsesClauses(singleLine);
    }
}

} // namespace

int RunUses(const TUsesArgs& args, std::ostream& out, std::ostream& err) {
    return EditFile(
        args.File, args.Edit.DryRun, true, [&](TEditContext& c) { EditUses(args, c, out, err); },
        out, err);
}

void AddUsesCommand(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand("uses", "Format the uses clauses, add or remove units");
    auto args = std::make_shared<TUsesArgs>();
    cmd->add_option("file", args->File, "The unit to change")->required();
    cmd->add_flag("--format", args->FormatClauses,
                  "Rewrite the uses clauses in the standard layout");
    cmd->add_flag("--single-line", args->SingleLine, "With --format: one unit per line");
    cmd->add_option("--add", args->Add, "Units to add")->delimiter(',');
    cmd->add_option("--remove", args->Remove, "Units to remove from the implementation clause")
        ->delimiter(',');
    cmd->add_flag("--complete", args->Complete,
                  "Add the units that declare the identifiers the unit uses (see --path)");
    cmd->add_option("--path", args->Paths, "With --complete: a folder of units to look in")
        ->check(CLI::ExistingDirectory);
    cmd->add_flag("--remove-unused", args->RemoveUnused,
                  "With --complete: remove implementation units the unit no longer uses");
    cmd->add_option("--section", args->Section, "Where --add puts the units")
        ->check(CLI::IsMember({"interface", "implementation"}, CLI::ignore_case));
    AddEditCommandOptions(*cmd, args->Edit);
    cmd->callback([args, &exitCode] {
        if (!args->FormatClauses && args->Add.empty() && args->Remove.empty() && !args->Complete)
            throw CLI::ValidationError(
                "uses", "nothing to do: give --format, --add, --remove or --complete");
        if (args->Complete && args->Paths.empty())
            throw CLI::ValidationError("--complete", "give the folders of units with --path");
        LoadEditingSettings(args->Edit);
        exitCode = RunUses(*args, std::cout, std::cerr);
    });
}

} // namespace wf::cli
