/*
 * Registers the sort subcommand. Its arguments live in a shared TSortArgs that the callback
 * captures, so they outlive this function and are filled by parsing before the callback runs. The
 * callback loads settings and sorts through EditFile. It prints each refused class as an error
 * diagnostic, and a successful run with refusals ends as kSortIncomplete.
 */
#include "sort_command.h"

#include "diagnostics.h"
#include "edit_session.h"

#include "editing/pascal/sorting/unsorted_classes.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace wf::cli {

namespace {

struct TSortArgs {
    std::string File;
    std::string ClassName;
    TEditCommandOptions Edit;
};

} // namespace

void AddSortCommand(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand("sort", "Sort the members of classes by the sorting options");
    auto args = std::make_shared<TSortArgs>();
    cmd->add_option("file", args->File, "The unit to sort")->required();
    cmd->add_option("--class", args->ClassName, "Sort only this class");
    AddEditCommandOptions(*cmd, args->Edit);
    cmd->callback([args, &exitCode] {
        LoadEditingSettings(args->Edit);
        // Declared outside the edit so the exit status can be adjusted after EditFile returns; it
        // stays 0 if the edit callback never ran.
        size_t skipped = 0;
        exitCode = EditFile(
            args->File, args->Edit.DryRun, true,
            [&](TEditContext& c) {
                auto refusals = SortUnsortedClasses(c.Module, c.Editor, args->ClassName);
                for (const TSortRefusal& r : refusals)
                    std::cerr << Diagnostic(args->File, r.Line, r.Col, TDiagnosticLevel::Error,
                                            "skipped " + r.Name + ": " + r.Reason)
                              << "\n";
                // Counts the refusals of the last call only; each call prints its own.
                skipped = refusals.size();
            },
            std::cout, std::cerr);
        // The rest is written, but the command did not do all it was asked.
        if (exitCode == 0 && skipped > 0) exitCode = kSortIncomplete;
    });
}

} // namespace wf::cli
