#include "uses_command.h"

#include "common/exceptions.h"
#include "common/text.h"
#include "editing/pascal_editor_service.h"
#include "editing/pascal_module_editor.h"
#include "editing/sorting_options.h"
#include "engine/model/module_item.h"

#include <iostream>

namespace wf::cli {

namespace {

std::string JoinNames(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

void EditUses(const TUsesArgs& args, TEditContext& c, std::ostream& out) {
    TPascalModuleEditor& editor = c.Editor;
    const TModuleSectionKind section =
        SameText(args.Section, "implementation") ? msImplementation : msInterface;
    if (!args.Remove.empty()) {
        auto removed = editor.RemoveUnitsFromImplementationUses(args.Remove);
        if (!removed.empty()) out << "Removed: " << JoinNames(removed) << "\n";
    }
    if (!args.Add.empty()) {
        auto added = editor.AddUnitsToUses(args.Add, section);
        if (!added.empty()) out << "Added: " << JoinNames(added) << "\n";
    }
    if (args.FormatClauses) {
        const bool singleLine = args.SingleLine || editor.SortingOptions().ForceSingleLineUses();
        TPascalEditorService(editor).FormatUsesClauses(singleLine);
    }
}

} // namespace

int RunUses(const TUsesArgs& args, std::ostream& out, std::ostream& err) {
    return EditFile(
        args.File, args.Edit.DryRun, true, [&](TEditContext& c) { EditUses(args, c, out); }, out,
        err);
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
    cmd->add_option("--section", args->Section, "Where --add puts the units")
        ->check(CLI::IsMember({"interface", "implementation"}, CLI::ignore_case));
    AddEditCommandOptions(*cmd, args->Edit);
    cmd->callback([args, &exitCode] {
        if (!args->FormatClauses && args->Add.empty() && args->Remove.empty())
            throw CLI::ValidationError("uses", "nothing to do: give --format, --add or --remove");
        LoadEditingSettings(args->Edit);
        exitCode = RunUses(*args, std::cout, std::cerr);
    });
}

} // namespace wf::cli
