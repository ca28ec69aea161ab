/*
 * Runs the unit dependency analysis of one program, package or unit from command-line options and
 * prints what it finds. AddDepsCommand records which options were given and whether the error
 * stream is a terminal. RunDeps then configures the project, reads the units on several threads in
 * a fixed order, finds cycles, prints the summary and the placed errors, writes the requested
 * reports and matrix, and picks the exit status. A missing or unreadable root, or failed
 * conditional compilation, makes the analysis incomplete. A report that clashes with a source, or
 * that cannot be written, makes it fail.
 */
#include "deps_command.h"

#include "analysis/cycle_finders.h"
#include "analysis/dependency_analyzer.h"
#include "analysis/dependency_reports.h"
#include "analysis/dsm_render.h"
#include "analysis/file_lookup.h"
#include "analysis/path_expander.h"
#include "analysis/preprocessor.h"
#include "analysis/project_file.h"
#include "analysis/unit_details.h"
#include "common/format.h"
#include "common/text.h"
#include "common/text_loading.h"
#include "diagnostics.h"
#include "host/environment.h"
#include "host/ordered_runner.h"
#include "report_targets.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace wf::cli {

namespace {

// Command-line entries are relative to the current folder, not to the project.
std::string AbsoluteEntries(const std::string& list) {
    std::vector<std::string> out;
    for (const auto& part : Split(list, ';')) {
        std::string entry = Trim(part);
        // Blank entries, such as the one after a trailing ';', are dropped.
        if (entry.empty()) continue;
        // Entries holding a "$(" macro are kept as typed for the path expander; the others are
        // resolved against the current folder. For example, "src; ;$(LIB)/x" becomes
        // "<cwd>/src;$(LIB)/x".
        if (entry.find("$(") == std::string::npos) entry = MakeAbsolutePath(entry, {});
        out.push_back(entry);
    }
    return Join(out, ";");
}

// One line per error: the position's source line follows a CR LF in preprocessor messages.
std::string OneLine(std::string s) {
    // CR LF pairs become " | " first, so the quoted source line stays readable after the message;
    // lone CR or LF characters then become spaces. For example, "bad\r\n  x := 1" becomes "bad |
    // x := 1".
    for (size_t i; (i = s.find("\r\n")) != std::string::npos;) s.replace(i, 2, " | ");
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

// Errors that have a place, for editors and CI: the text without the position it repeats.
void PrintPlacedErrors(const TUnitDependencyAnalyzer& a, std::ostream& err) {
    for (const auto& m : a.UnitList())
        for (const auto& [index, place] : m->ErrorPlaces) {
            std::string text = m->Errors[index];
            // Only the first line is kept, and the trailing " at line ..." part is cut at its last
            // occurrence, since Diagnostic already prints the position.
            text = text.substr(0, text.find("\r\n"));
            if (size_t at = text.rfind(" at line "); at != std::string::npos) text.resize(at);
            err << Diagnostic(place.File, place.Line, place.Col, TDiagnosticLevel::Error, text)
                << "\n";
        }
}

// One switch as a directive writes it: a letter and +/-, a number for A and Z, D for Y.
bool IsSwitchText(std::string_view sw) {
    // The check ignores case. "r+", "A4" and "yd" pass; "A3", "Z8" and "R1" do not.
    if (sw.size() != 2) return false;
    const char letter = AsciiUpper(sw[0]), value = AsciiUpper(sw[1]);
    if (letter < 'A' || letter > 'Z') return false;
    if (value == '+' || value == '-') return true;
    if (letter == 'A') return value == '1' || value == '2' || value == '4' || value == '8';
    if (letter == 'Z') return value == '1' || value == '2' || value == '4';
    return letter == 'Y' && value == 'D';
}

void ConfigureProject(const DepsOptions& o, TProjectContext& project) {
    // Without a project file that says otherwise, the newest compiler is simulated.
    project.Compiler().SetCompilerVersion(kNewestCompilerVersion);
    if (!o.project.empty()) {
        std::string error;
        TIniProjectFileStore store;
        if (!store.Load(o.project, project, error))
            throw CLI::ValidationError("--project", Format("cannot read %s: %s", o.project, error));
        // A relative root file is relative to the project file.
        if (!project.RootFile().empty())
            project.SetRootFile(
                MakeAbsolutePath(project.RootFile(), FolderOf(MakeAbsolutePath(o.project, {}))));
    }
    // A ROOT given on the command line replaces the project's root and is resolved against the
    // current folder.
    if (!o.root.empty()) project.SetRootFile(MakeAbsolutePath(o.root, {}));
    if (project.RootFile().empty())
        throw CLI::ValidationError("ROOT",
                                   "a root file (.dpr, .dpk, .pas) or --project is required");
    // The Set flags tell an option given empty from one not given: --define "" clears the
    // project's defines, while leaving it out keeps them.
    if (o.searchPathSet) project.SetSearchPath(AbsoluteEntries(o.searchPath));
    if (o.prefixesSet) project.SetNamespacePrefixes(o.prefixes);
    // Aliases from the command line are appended to the project's aliases instead of replacing
    // them.
    if (o.aliasesSet) project.SetUnitAliases(project.UnitAliases() + ";" + o.aliases);
    if (o.definesSet) project.Compiler().SetDefines(o.defines);
    if (!o.compiler.empty()) {
        TCompilerVersion v{};
        if (!ParseCompilerVersion(o.compiler, v))
            throw CLI::ValidationError("--compiler",
                                       Format("unknown compiler version \"%s\"; known: %s",
                                              o.compiler, CompilerVersionNames()));
        project.Compiler().SetCompilerVersion(v);
    }
    TCompilerContext& compiler = project.Compiler();
    for (const auto& expression : o.ifTrue) {
        // Terms are compared without blanks, so "SizeOf(Integer) = 4" may be typed as read.
        std::string term;
        for (char c : expression)
            if (static_cast<unsigned char>(c) > ' ') term += c;
        if (term.empty() || term.find(';') != std::string::npos)
            throw CLI::ValidationError("--if-true", Format("not a term: \"%s\"", expression));
        // Terms are joined with ';', which is why a term that contains ';' is refused above.
        compiler.SetIfExpressions(compiler.IfExpressions() + ";" + term);
    }
    for (const auto& sw : o.switches) {
        if (!IsSwitchText(sw))
            throw CLI::ValidationError(
                "--switch", Format("\"%s\" is not a switch such as R+, Q-, A4 or Z1", sw));
        // The switch is applied by preprocessing a one-directive source such as "{$R+}" from the
        // current compiler state and copying its switches back. Each --switch therefore builds on
        // the ones before it, and a later one for the same letter wins.
        TPascalPreprocessor pp("{$" + sw + "}", {});
        pp.Context().Assign(compiler);
        // The tokens are drained so that the directive is processed.
        while (pp.NextToken() != ttNone) {
        }
        compiler.SetAllSwitches(pp.Context().Switches());
    }
}

void PrintSummary(TUnitDependencyAnalyzer& a, std::ostream& out) {
    out << a.StatusText() << "\n";
    std::vector<std::string> notFound, inCycles;
    // One pass collects both the units that were not found and those marked as in a cycle.
    for (const auto& m : a.UnitList()) {
        if (!m->Found()) notFound.push_back(m->Name);
        if (m->Marks & umInCycle) inCycles.push_back(m->Name);
    }
    out << "Units in cycles: " << inCycles.size() << "\n";
    if (!inCycles.empty()) out << "  " << Join(inCycles, ", ") << "\n";
    if (!notFound.empty()) {
        out << "Not found:\n";
        for (const auto& name : notFound) out << "  " << name << "\n";
    }
    if (!a.SearchPathErrors().empty()) {
        out << "Search path:\n";
        for (const auto& e : a.SearchPathErrors()) out << "  " << e << "\n";
    }
    // The errors of each unit follow, one line per error.
    for (const auto& m : a.UnitList()) {
        if (m->Errors.empty()) continue;
        out << "Errors in " << UnitRootLine(*m) << ":\n";
        for (const auto& e : m->Errors) out << "  " << OneLine(e) << "\n";
    }
}

void PrintTree(const std::vector<TUnitTreeLine>& lines, std::ostream& out) {
    for (const auto& l : lines) {
        // Each level indents by two spaces: a level-2 unit without source prints as "    Foo
        // (interface, no source)".
        out << std::string(static_cast<size_t>(l.Level) * 2, ' ') << l.Name << " ("
            << (l.Interface ? "interface" : "implementation") << (l.Found ? "" : ", no source")
            << ")\n";
    }
}

void PrintUnit(TUnitDependencyAnalyzer& a, TDependencyModule& unit, std::ostream& out) {
    TUnitDetailOptions options;
    options.ShowIndirectRelations = true;
    TUnitDetails d = CollectUnitDetails(a, unit, options);
    out << d.RootLine << "\n\n" << Trim(d.UsesStatus) << "\n";
    PrintTree(d.Uses, out);
    // Only the direct users: the indirect ones count in the status line.
    std::vector<TUnitTreeLine> direct;
    for (const auto& l : d.UsedBy)
        if (l.Level == 1) direct.push_back(l);
    out << "\n" << Trim(d.UsedByStatus) << "\n";
    PrintTree(direct, out);
    // ": none" is appended only when the unit is in no cycle.
    out << "\n" << d.CyclesStatus << (d.Cycles.empty() ? ": none" : "") << "\n";
    for (const auto& c : d.Cycles) out << "  " << c << "\n";
    out << "\n" << Trim(d.ErrorsStatus) << "\n";
    for (const auto& e : d.Errors) out << "  " << OneLine(e) << "\n";
}

TDependencyModule& RequireUnit(TUnitDependencyAnalyzer& a, const std::string& name) {
    TDependencyModule* m = a.FindUnit(name);
    // The runtime_error is caught in RunDeps, which reports it and skips the outputs that were
    // still to come.
    if (!m) throw std::runtime_error(Format("unit \"%s\" is not part of the analysis", name));
    return *m;
}

} // namespace

int RunDeps(const DepsOptions& o, std::ostream& out, std::ostream& err) {
    auto expander = std::make_unique<TEnvironmentPathExpander>();
    // The expander looks names up through EnvironmentVariable.
    expander->Environment = EnvironmentVariable;
    TUnitDependencyAnalyzer analyzer(std::move(expander));
    ConfigureProject(o, analyzer.Project());
    // Units are read on every core; what is read is taken in the order one thread would take it.
    const unsigned jobs = o.jobs ? o.jobs : DefaultJobCount();
    analyzer.RunOrdered = [jobs](size_t count, const std::function<void(size_t)>& read,
                                 const std::function<void(size_t)>& take) {
        RunOrderedSteps(count, jobs, read, take);
    };

    if (o.progress) {
        analyzer.OnProgress = [&err](TUnitDependencyAnalyzer& a) {
            // "\r" returns to the start of the line and "\x1b[K" erases the rest of it, so each
            // update overwrites the last. Other states print nothing.
            if (a.State() == asAnalyzing)
                err << "\r"
                    << Format("Reading units: %d of %d", a.ProgressCount(), a.ProgressTotal())
                    << "\x1b[K" << std::flush;
            else if (a.State() == asFindingCycles)
                err << "\r"
                    << Format("Extracting cycles for unit: %d of %d", a.ProgressCount(),
                              a.ProgressTotal())
                    << "\x1b[K" << std::flush;
        };
    }
    analyzer.Analyze();
    // FindCycles runs after Analyze, which builds the unit list it walks.
    analyzer.FindCycles();
    // The progress line is erased, so the summary on the other stream starts on a clean terminal
    // line.
    if (o.progress) err << "\r\x1b[K" << std::flush;

    TDependencyModule* root = analyzer.RootModule();
    // The summary and the placed errors are printed before the root check, so the reasons for a
    // missing root stay visible.
    PrintSummary(analyzer, out);
    PrintPlacedErrors(analyzer, err);
    // With no root, or a root that was not found, nothing else is written and the status is
    // decIncomplete.
    if (!root || !root->Found()) {
        err << "wayfinder deps: root file not found: " << analyzer.Project().RootFile() << "\n";
        return decIncomplete;
    }
    bool incomplete = false;
    // An unreadable root does not stop the run: the reports are still written, but the status
    // becomes decIncomplete.
    if (root->Unreadable) {
        err << "wayfinder deps: the root could not be read: " << root->FileName << "\n";
        incomplete = true;
    }
    if (int broken = analyzer.ConditionErrorCount(); broken > 0) {
        err << "wayfinder deps: conditional compilation failed in " << broken
            << (broken == 1 ? " unit" : " units")
            << "; their uses may be incomplete (see the errors; --compiler, --define, --if-true "
               "and --switch set what is simulated)\n";
        incomplete = true;
    }
    // The output paths are checked against the project file, the root and the analysis. A
    // non-empty text names the clash, and then no report is written and the status is 1.
    if (std::string clash = ReportOverSource(analyzer, {o.project, analyzer.Project().RootFile()},
                                             {o.usesReport, o.cyclesReport, o.ldp, o.dsmHtml});
        !clash.empty()) {
        err << "wayfinder deps: " << clash << "\n";
        return 1;
    }

    int code = decOk;
    try {
        // An empty file name means the report was not asked for. A failed write records decFailed
        // but lets the other outputs go ahead.
        auto writeReport = [&](TDependencyReport& report, const std::string& file) {
            if (file.empty()) return;
            std::string error;
            if (!report.Generate(analyzer, file, error)) {
                err << "wayfinder deps: cannot write " << file << ": " << error << "\n";
                code = decFailed;
            }
        };
        TUsesReport uses;
        writeReport(uses, o.usesReport);
        TCyclesReport cycles;
        writeReport(cycles, o.cyclesReport);
        TLDPReport ldp;
        writeReport(ldp, o.ldp);

        // An unknown --unit name throws here, after the reports, so the matrix is not produced.
        if (!o.unit.empty()) {
            out << "\n";
            PrintUnit(analyzer, RequireUnit(analyzer, o.unit), out);
        }
        if (o.dsm || !o.dsmHtml.empty()) {
            TStructureGraph graph;
            std::string title = "Units in cycles";
            // With a name, only the cycles through that unit form the graph; otherwise every unit
            // marked umInCycle does.
            if (!o.dsmUnit.empty()) {
                BuildUnitCycleGraph(analyzer, RequireUnit(analyzer, o.dsmUnit), graph);
                title = Format("Units in cycles through %s", o.dsmUnit);
            } else {
                BuildStructureGraph(analyzer, umInCycle, graph);
            }
            if (o.dsm) out << "\n" << title << "\n" << RenderDsmText(graph);
            if (!o.dsmHtml.empty()) {
                std::string error;
                // Pages of several programs open side by side: the tab says which is which.
                const std::string pageTitle = root->Name + ": " + title;
                if (!WriteFileAtomic(o.dsmHtml, RenderDsmHtml(graph, pageTitle), error)) {
                    err << "wayfinder deps: cannot write " << o.dsmHtml << ": " << error << "\n";
                    code = decFailed;
                }
            }
        }
    } catch (const std::runtime_error& e) {
        err << "wayfinder deps: " << e.what() << "\n";
        // Once an incomplete analysis has been found, it outranks the failure.
        return incomplete ? decIncomplete : decFailed;
    }

    // An incomplete analysis outranks both cycles and failed report writes.
    if (incomplete) return decIncomplete;
    // Cycles are checked last: with --fail-on-cycles, any unit marked as in a cycle gives
    // decFailed.
    if (o.failOnCycles) {
        for (const auto& m : analyzer.UnitList())
            if (m->Marks & umInCycle) return decFailed;
    }
    // At this point the status is decOk, or decFailed when a report or the matrix page could not
    // be written.
    return code;
}

void AddDepsCommand(CLI::App& app, int& exitCode) {
    auto o = std::make_shared<DepsOptions>();
    CLI::App* cmd = app.add_subcommand(
        "deps", "Analyze the unit dependencies of a program, library, package or unit");
    cmd->footer("Exit status: 0 analysed; 1 cycles with --fail-on-cycles, or a report not "
                "written; 2 usage error; 3 the analysis is incomplete (the root could not be "
                "read, or conditional compilation failed in a unit).\n");
    cmd->add_option("ROOT", o->root, "Root source: .dpr, .dpk or a unit");
    cmd->add_option("--project", o->project, "Project file (.vlmdep) with the analysis settings");
    auto* sp = cmd->add_option("--search-path", o->searchPath,
                               "Folders searched for units, ';'-separated; DIR/** adds every "
                               "folder below DIR");
    auto* df = cmd->add_option("--define", o->defines, "Defined symbols, ';'-separated");
    std::string newest = CompilerVersionInfo(kNewestCompilerVersion).Alias;
    cmd->add_option("--compiler", o->compiler,
                    "Simulated compiler: a name, or its CompilerVersion number (26) or "
                    "dcmpDelphi... name. Known: " +
                        CompilerVersionNames())
        ->default_str(newest);
    cmd->add_option("--if-true", o->ifTrue,
                    "An {$IF} term to take as true, e.g. \"SizeOf(Pointer) = 8\"; repeatable")
        ->type_name("EXPR");
    cmd->add_option("--switch", o->switches,
                    "A compiler switch state, e.g. R+, Q-, A4; repeatable (defaults: " +
                        TCompilerContext().CompilerSwitches() + ")")
        ->type_name("X+");
    auto* al = cmd->add_option("--alias", o->aliases,
                               "More unit aliases A=B, ';'-separated (defaults: " +
                                   std::string(kDefaultUnitAliases) + ")");
    auto* np =
        cmd->add_option("--namespace-prefix", o->prefixes, "Unit scope names, ';'-separated");
    cmd->add_option("--uses-report", o->usesReport, "Write the uses report to FILE");
    cmd->add_option("--cycles-report", o->cyclesReport, "Write the cycles report to FILE");
    cmd->add_option("--ldp", o->ldp, "Write the LDP export to FILE");
    cmd->add_option("--unit", o->unit, "Print the uses, users and cycles of this unit");
    // The value is optional, so whether --dsm was given is read from its count and not from
    // dsmUnit, which stays empty for a bare --dsm.
    auto* dsm = cmd->add_option("--dsm", o->dsmUnit,
                                "Print the dependency structure matrix of the units in cycles "
                                "(of the cycles through NAME when given)")
                    ->expected(0, 1)
                    ->type_name("[NAME]");
    cmd->add_option("--dsm-html", o->dsmHtml, "Write the matrix as an HTML page to FILE");
    cmd->add_flag("--fail-on-cycles", o->failOnCycles, "Exit with 1 when a cycle exists");
    cmd->add_option("-j,--jobs", o->jobs, "Read units on N threads (default: all cores)")
        ->type_name("N")
        ->check(CLI::PositiveNumber);
    cmd->callback([o, &exitCode, sp, df, al, np, dsm] {
        // The counts are recorded so that ConfigureProject can tell an option given empty from one
        // that was left out.
        o->searchPathSet = sp->count() > 0;
        o->definesSet = df->count() > 0;
        o->aliasesSet = al->count() > 0;
        o->prefixesSet = np->count() > 0;
        o->dsm = dsm->count() > 0;
        // "deps --dsm App.dpr": the optional value took the root.
        if (o->root.empty() && !o->dsmUnit.empty() && o->project.empty())
            std::swap(o->root, o->dsmUnit);
        // Progress lines are written only to a terminal, so a redirected error stream gets no
        // carriage-return updates.
        o->progress = ::isatty(STDERR_FILENO) != 0;
        exitCode = RunDeps(*o, std::cout, std::cerr);
    });
}

} // namespace wf::cli
