/*
 * Parses each named unit on worker threads, counts its messages by severity and prints those at or
 * below the chosen severity, in file order. CheckUnit builds one TUnitReport per file away from
 * the calling thread. RunOrdered hands each report back to CheckUnits by index, where counts are
 * summed and text is written, so the output does not depend on the job count. AddCheckCommand
 * fills a TCheckRequest from the options and turns the severity word into a level before calling
 * CheckUnits.
 */
#include "check_command.h"

#include "common/format.h"
#include "diagnostics.h"
#include "engine/model/messages_item.h"
#include "host/ordered_runner.h"
#include "parsed_file.h"
#include "unit_files.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>

namespace wf::cli {

namespace {

// What one unit contributes to the output, made on a worker thread.
struct TUnitReport {
    std::string Out;
    std::string Err;           // the reason the file could not be read
    int Counts[3] = {0, 0, 0}; // by severity
};

TUnitReport CheckUnit(const std::string& file, uint8_t shownSeverity) {
    TUnitReport report;
    TParsedFile parsed;
    if (!ParseFile(file, parsed, report.Err)) return report;
    for (const TMessageDetails& m : parsed.Explorer.Messages().MessageList()) {
        // Any severity above msHint is counted and filtered as a hint, which keeps the index
        // within the three slots of Counts.
        const uint8_t severity = std::min<uint8_t>(m.Severity, msHint);
        ++report.Counts[severity];
        // The message is counted before this filter, so the summary totals include messages that
        // were not printed.
        if (severity > shownSeverity) continue;
        report.Out += Diagnostic(file, m);
        report.Out += '\n';
    }
    return report;
}

std::string Plural(int n, const char* word) {
    return Format("%d %s%s", n, word, n == 1 ? "" : "s");
}

} // namespace

int CheckUnits(const TCheckRequest& request, std::ostream& out, std::ostream& err) {
    const auto start = std::chrono::steady_clock::now();
    TUnitFiles units = CollectUnitFiles(request.Names, request.FilesFrom);
    // A name that could not be collected already makes the run end with status 2, even when every
    // file that was found parses.
    bool readFailed = !units.Errors.empty();
    for (const std::string& e : units.Errors) err << "wayfinder: " << e << "\n";
    int counts[3] = {0, 0, 0};
    int checked = 0;
    const unsigned jobs = request.Jobs ? request.Jobs : DefaultJobCount();
    RunOrdered<TUnitReport>(
        units.Files.size(), jobs,
        [&](size_t i) { return CheckUnit(units.Files[i], request.ShownSeverity); },
        [&](size_t, TUnitReport& report) {
            // A report with Err set comes from a file that could not be parsed. It adds nothing to
            // the counts and is not counted as checked.
            if (!report.Err.empty()) {
                readFailed = true;
                err << report.Err;
                return;
            }
            ++checked;
            for (int s = 0; s < 3; ++s) counts[s] += report.Counts[s];
            out << report.Out;
        });
    out.flush();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::string summary =
        Format("%s checked: %s, %s", Plural(checked, "file"), Plural(counts[msError], "error"),
               Plural(counts[msWarning], "warning"));
    // Hints appear in the summary only when hints were asked to be printed.
    if (request.ShownSeverity >= msHint) summary += ", " + Plural(counts[msHint], "hint");
    if (readFailed)
        summary += Format(", %s not read", Plural(int(units.Files.size()) - checked, "file"));
    err << summary << Format(" in %.2f s\n", seconds);
    // A read failure outranks errors found in the units: the status is 2 even when errors were
    // also reported.
    if (readFailed) return 2;
    return counts[msError] > 0 ? 1 : 0;
}

void AddCheckCommand(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand(
        "check", "Parse every unit and print the parser's messages (exit 1 on an error)");
    auto request = std::make_shared<TCheckRequest>();
    auto severity = std::make_shared<std::string>("warning");
    cmd->add_option("names", request->Names, "Units, and folders searched for units");
    cmd->add_option("--files-from", request->FilesFrom,
                    "Also read the units named in this file, one a line (- for the input)")
        ->type_name("LIST");
    cmd->add_option("--severity", *severity, "Print messages up to: error, warning or hint")
        ->check(CLI::IsMember({"error", "warning", "hint"}));
    cmd->add_option("-j,--jobs", request->Jobs, "Parse on N threads (default: all cores)")
        ->type_name("N")
        ->check(CLI::PositiveNumber);
    // Names and --files-from are each optional on their own, so the need for at least one of them
    // is checked here. The severity word, limited to three values by IsMember, maps to a level;
    // "warning" and the default both fall to msWarning.
    cmd->callback([request, severity, &exitCode] {
        if (request->Names.empty() && request->FilesFrom.empty())
            throw CLI::RequiredError("names or --files-from");
        request->ShownSeverity = *severity == "error"  ? msError
                                 : *severity == "hint" ? msHint
                                                       : msWarning;
        exitCode = CheckUnits(*request, std::cout, std::cerr);
    });
}

} // namespace wf::cli
