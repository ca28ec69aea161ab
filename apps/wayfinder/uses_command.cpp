#include "uses_command.h"

#include "path_units.h"

#include "common/exceptions.h"
#include "common/format.h"
#include "common/text.h"
#include "editing/pascal/pascal_editor_service.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/sorting/sorting_options.h"
#include "editing/pascal/uses/unit_resolver.h"
#include "editing/pascal/uses/uses_clause_normalizer.h"
#include "engine/model/module_item.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <optional>

namespace wf::cli {

namespace {

bool ContainsText(const std::vector<std::string>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& n) { return SameText(n, Trim(name)); });
}

// Answers whether completion left names out because several units declare them.
bool CompleteUses(const TUsesArgs& args, TPascalModuleEditor& editor, TModuleItem& module,
                  std::ostream& out, std::ostream& err) {
    if (!editor.Options().AutoCompleteUsedUnits())
        throw EVlmToolsException("uses completion is off (AutoCompleteUsedUnits=False)");
    TModelUnitResolver resolver;
    LoadUnitsUnder(args.Paths, resolver, err);
    editor.SetInform([&](const std::string& text) { out << text << "\n"; });
    const TAutoFixMode remove = args.RemoveUnused ? afmEnabled : afmDisabled;
    const int toEnd = INT32_MAX; // completion reads up to the last line there is
    if (module.IntfLineNr() >= 0 && module.ImplLineNr() > module.IntfLineNr()) {
        // The interface first: what it needs goes (or moves) up, and the implementation then
        // finds those units used. The edits keep the model's lines current.
        const TUsesCompletion intf = editor.AutoCompleteUses(
            module.IntfLineNr() + 1, module.ImplLineNr() - 1, resolver, afmDisabled);
        const TUsesCompletion impl =
            editor.AutoCompleteUses(module.ImplLineNr() + 1, toEnd, resolver, remove);
        return !intf.Ambiguous.empty() || !impl.Ambiguous.empty();
    }
    return !editor.AutoCompleteUses(0, toEnd, resolver, afmDisabled).Ambiguous.empty();
}

// The section whose uses clause names the unit, if any. A program has one clause, which counts
// as the implementation's: --remove takes units from it.
std::optional<TModuleSectionKind> ClauseOf(TPascalModuleEditor& editor, const std::string& unit) {
    const TUsesClause* impl = editor.FindUsesClause(msImplementation);
    if (impl && ContainsText(impl->Units(), unit)) return msImplementation;
    const TUsesClause* intf = editor.FindUsesClause(msInterface);
    if (intf && ContainsText(intf->Units(), unit)) return msInterface;
    return std::nullopt;
}

const char* ClauseName(TPascalModuleEditor& editor, TModuleSectionKind section) {
    if (editor.FindUsesClause(msInterface) == editor.FindUsesClause(msImplementation))
        return "uses clause";
    return section == msInterface ? "interface uses clause" : "implementation uses clause";
}

// Answers whether the command did only part of what was asked.
bool EditUses(const TUsesArgs& args, TEditContext& c, std::ostream& err) {
    TPascalModuleEditor& editor = c.Editor;
    std::ostream& out = c.Report;
    const bool partial = args.Complete && CompleteUses(args, editor, c.Module, out, err);
    const TModuleSectionKind section =
        SameText(args.Section, "implementation") ? msImplementation : msInterface;
    if (!args.Remove.empty()) {
        // A unit that the interface uses cannot leave the implementation clause; rather than
        // remove the others alone, the whole command is refused.
        for (const std::string& unit : args.Remove)
            if (ClauseOf(editor, unit) == msInterface)
                throw EVlmToolsException(
                    Format("%s is in the interface uses clause; --remove takes units from the "
                           "implementation clause only",
                           Trim(unit)));
        auto removed = editor.RemoveUnitsFromImplementationUses(args.Remove);
        if (!removed.empty()) out << "Removed: " << Join(removed, ", ") << "\n";
        for (const std::string& unit : args.Remove)
            if (!ClauseOf(editor, unit) && !ContainsText(removed, unit))
                out << Trim(unit) << " is in no uses clause; nothing to remove\n";
    }
    if (!args.Add.empty()) {
        for (const std::string& unit : args.Add)
            if (auto clause = ClauseOf(editor, unit))
                out << Trim(unit) << " is already in the " << ClauseName(editor, *clause)
                    << "; not added\n";
        auto added = editor.AddUnitsToUses(args.Add, section);
        if (!added.empty()) out << "Added: " << Join(added, ", ") << "\n";
    }
    if (args.FormatClauses) {
        const bool singleLine = args.SingleLine || editor.SortingOptions().ForceSingleLineUses();
        TPascalEditorService(editor).FormatUsesClauses(singleLine);
    }
    return partial;
}

} // namespace

int RunUses(const TUsesArgs& args, std::ostream& out, std::ostream& err) {
    // A name that is not a unit name would be written into the clause as it stands and break the
    // unit (a ";" from a deps search path is the likely slip), so the command stops first.
    for (const auto* names : {&args.Add, &args.Remove})
        for (const std::string& name : *names)
            if (!IsUnitName(Trim(name))) {
                err << "wayfinder: \"" << name
                    << "\" is not a unit name (identifiers joined by dots, as in System.SysUtils; "
                       "separate several with commas); nothing changed\n";
                return 2;
            }
    bool partial = false;
    const int result = EditFile(
        args.File, args.Edit.DryRun, true,
        [&](TEditContext& c) { partial = EditUses(args, c, err); }, out, err);
    return result == 0 && partial ? kUsesIncomplete : result;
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
