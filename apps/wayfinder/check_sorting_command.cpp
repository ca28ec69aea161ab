/*
 * Checks each file for classes the sorting extractor reports as not sorted and prints one warning
 * per finding, in file order whatever the job count. CheckFile parses one file on a worker thread,
 * gathers the extractor's hints and marks any class that a sort would refuse. CheckFiles receives
 * the reports in index order and folds them into one exit status. The command loads the editing
 * settings, with any --option overrides, on the calling thread before any file is checked.
 */
#include "check_sorting_command.h"

#include "diagnostics.h"
#include "edit_session.h"

#include "common/format.h"
#include "editing/pascal/sorting/sorting_hints.h"
#include "editing/pascal/sorting/sorting_messages.h"
#include "editing/pascal/sorting/sorting_options.h"
#include "editing/pascal/sorting/unsorted_classes.h"
#include "engine/model/messages_item.h"
#include "engine/model/module_item.h"
#include "host/ordered_runner.h"
#include "parsed_file.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace wf::cli {

namespace {

struct TCheckArgs {
    std::vector<std::string> Files;
    // Only Overrides is filled from the command line; LoadEditingSettings reads the rest.
    TEditCommandOptions Edit;
    unsigned Jobs = 0; // all cores
};

// One file's findings, made on a worker thread.
struct TSortingReport {
    std::string Out;
    std::string Err;
    bool Unsorted = false;
};

TSortingReport CheckFile(const std::string& file) {
    TSortingReport report;
    TParsedFile parsed;
    if (!ParseFile(file, parsed, report.Err)) return report;
    auto module = parsed.Explorer.TakeModule();
    TMessagesItem hints;
    TSortingHintsExtractor extractor(PascalSortingOptions());
    // A zero result leaves the report with Unsorted false and empty Out and Err, which CheckFiles
    // treats as a sorted file.
    if (extractor.CheckSorted(*module, hints, true) == 0) return report;
    report.Unsorted = true;
    // A class that `sort` would refuse is named with the reason, so that nobody waits for a
    // sort to fix it.
    auto refusals = TrySortUnsortedClasses(parsed.Loaded.decoded->text, *module);
    for (const auto& m : hints.MessageList()) {
        std::string text = m.Text;
        // A hint is matched to a refusal by rebuilding the kNotSorted text for the refused class
        // and comparing it whole, so the hint text and that format must stay in step.
        for (const TSortRefusal& r : refusals)
            if (m.Text == Format(sortmsg::kNotSorted, r.Name))
                text += "; sort cannot fix it: " + r.Reason;
        report.Out += Diagnostic(file, m.Line, m.Col, TDiagnosticLevel::Warning, text) + "\n";
    }
    return report;
}

// 0 when every file is sorted, 1 when a class is not sorted or a file could not be read.
int CheckFiles(const std::vector<std::string>& files, unsigned jobs, std::ostream& out,
               std::ostream& err) {
    int result = 0;
    RunOrdered<TSortingReport>(
        files.size(), jobs, [&](size_t i) { return CheckFile(files[i]); },
        [&](size_t, TSortingReport& report) {
            // An unreadable file gives Err and an empty Out; a readable one gives the reverse.
            err << report.Err;
            out << report.Out;
            // The result is never reset, so one unsorted or unreadable file anywhere makes the
            // status 1.
            if (report.Unsorted || !report.Err.empty()) result = 1;
        });
    return result;
}

} // namespace

void AddCheckSortingCommand(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand("check-sorting", "List the classes that are not sorted");
    auto args = std::make_shared<TCheckArgs>();
    cmd->add_option("files", args->Files, "Units to check")->required();
    cmd->add_option("--option", args->Edit.Overrides, "Override a sorting option")
        ->type_name("NAME=VALUE");
    cmd->add_option("-j,--jobs", args->Jobs, "Check on N threads (default: all cores)")
        ->type_name("N")
        ->check(CLI::PositiveNumber);
    cmd->callback([args, &exitCode] {
        LoadEditingSettings(args->Edit);
        exitCode = CheckFiles(args->Files, args->Jobs ? args->Jobs : DefaultJobCount(), std::cout,
                              std::cerr);
    });
}

} // namespace wf::cli
