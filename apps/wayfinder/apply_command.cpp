/*
 * Adds the apply subcommand, which runs one Pascal refactoring operation on a single file. The
 * callback fills TApplyArgs; Apply finds the operation by name, loads the editing settings, the
 * surround templates and the copy buffer, and Request turns the cursor, selection and KEY=VALUE
 * arguments into a TRefactoringRequest checked against what the operation declares. Operations
 * whose result is a place go to Locate, which only reads and prints; the others run inside
 * EditFile, and a changed copy buffer is written back afterwards unless it is a dry run. Bad usage
 * is thrown as CLI::ValidationError; a refusal or a failure returns exit code 1.
 */
#include "apply_command.h"

#include "diagnostics.h"
#include "edit_session.h"
#include "parsed_file.h"

#include "common/format.h"
#include "common/text.h"
#include "common/text_loading.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/refactorings/pascal_refactorings.h"
#include "editing/refactoring/refactoring.h"
#include "engine/model/messages_item.h"
#include "engine/model/module_item.h"
#include "host/host_folders.h"
#include "host/host_platform.h"
#include "settings/folders.h"
#include "snippets/surround_templates.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <iostream>
#include <optional>

namespace wf::cli {

namespace {

constexpr const char* kCopyBufferFile = "CopyBuffer.txt";

// Filled by the CLI11 options; At and Selection stay raw text until Request parses them, and an
// empty one means it was not given.
struct TApplyArgs {
    bool List = false;
    std::string Name;
    std::string File;
    std::string At;
    std::string Selection;
    std::vector<std::string> Arguments;
    TEditCommandOptions Edit;
};

// What the commands read beyond the file: the surround templates, and the copy buffer, kept
// between runs in the local application-data folder.
struct TApplyContext {
    // Messages of the platform go to stderr with the program's prefix; it is built with
    // savesSettings false.
    THostPlatform Platform{
        THostFolders::FromEnvironment(),
        [](const std::string& text) { std::cerr << "wayfinder: " << text << "\n"; },
        /*savesSettings=*/false};
    TSettingsFolders Folders{Platform};
    TEmbraceSnippetsStore Templates;
    std::string CopyBuffer;

    std::string CopyBufferFile() { return Folders.LocalAppDataDir() + kCopyBufferFile; }
    void Load() {
        std::string error;
        // A template file that fails to load is reported but does not stop the command.
        if (!Templates.Load(TEmbraceSnippetsStore::FileName(Folders), error))
            std::cerr << "wayfinder: surround templates: " << error << "\n";
        // No file yet: nothing was copied.
        if (!ReadFileBytes(CopyBufferFile(), CopyBuffer, error)) CopyBuffer.clear();
    }
};

// "LINE:COL", both from 1, as a model point (line from 0, column from 1).
TTextPoint ParsePoint(const std::string& text, const std::string& option) {
    const size_t colon = text.find(':');
    int line = 0, col = 0;
    auto number = [](std::string_view s, int& out) {
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // The end check refuses trailing text, so "5:3" after the first colon fails.
        return ec == std::errc() && end == s.data() + s.size() && out >= 1;
    };
    if (colon == std::string::npos || !number(std::string_view(text).substr(0, colon), line) ||
        !number(std::string_view(text).substr(colon + 1), col))
        throw CLI::ValidationError(option,
                                   Format("expected LINE:COL counted from 1, got \"%s\"", text));
    return {line - 1, col};
}

// The request of the command line: the place, the selection and the arguments, checked against
// what the operation declares; a bad one is a usage error.
TRefactoringRequest Request(const IRefactoring& operation, const TApplyArgs& args,
                            TApplyContext& context) {
    TRefactoringRequest request;
    // The request holds pointers into the context, which must outlive it; in Apply both live to
    // the end.
    request.Context.CopyBuffer = &context.CopyBuffer;
    request.Context.Templates = &context.Templates;
    std::optional<TTextPoint> start, end;
    if (!args.Selection.empty()) {
        const size_t dash = args.Selection.find('-');
        if (dash == std::string::npos)
            throw CLI::ValidationError("--select",
                                       Format("expected L1:C1-L2:C2, got \"%s\"", args.Selection));
        start = ParsePoint(args.Selection.substr(0, dash), "--select");
        end = ParsePoint(args.Selection.substr(dash + 1), "--select");
    }
    // --at wins; without it the selection's start is the cursor, and without both the default
    // point.
    request.At = !args.At.empty() ? ParsePoint(args.At, "--at") : start ? *start : TTextPoint{};
    // A selection that starts where it ends is no selection, only a cursor; end is always set when
    // start is.
    if (start && (start->Line != end->Line || start->Column != end->Column))
        request.Select(*start, *end);

    const std::vector<TRefactoringArgument> declared = operation.Arguments();
    for (const std::string& assignment : args.Arguments) {
        const size_t eq = assignment.find('=');
        if (eq == std::string::npos)
            throw CLI::ValidationError("--arg",
                                       Format("expected KEY=VALUE, got \"%s\"", assignment));
        // Only the key is trimmed: "name = x" gives key "name" and value " x".
        const std::string key = Trim(assignment.substr(0, eq));
        const std::string value = assignment.substr(eq + 1);
        // Each value is checked against the operation before it is stored; a key given twice keeps
        // the later value.
        const std::string error = ArgumentError(operation, key, value, request.Context);
        if (!error.empty()) throw CLI::ValidationError("--arg", error);
        request.Arguments[key] = value;
    }
    // Declared arguments not given: a required one is a usage error naming the form it expects,
    // and an optional one takes its default when it has one.
    for (const TRefactoringArgument& a : declared) {
        if (request.Arguments.count(a.Name)) continue;
        if (a.Required)
            throw CLI::ValidationError("--arg",
                                       Format("%s needs --arg %s=%s (%s)", operation.ShortName(),
                                              a.Name, ArgumentTypeName(a.Type), a.Prompt));
        if (!a.Default.empty()) request.Arguments[a.Name] = a.Default;
    }
    return request;
}

// Two passes: the widest short name sets the width, and each name is padded to two more, so a
// widest name of 6 letters puts every caption at column 8.
void PrintList(std::ostream& out) {
    size_t width = 0;
    for (const auto& operation : PascalRefactorings().Operations())
        width = std::max(width, operation->ShortName().size());
    for (const auto& operation : PascalRefactorings().Operations()) {
        std::string line = operation->ShortName();
        line.resize(width + 2, ' ');
        line += operation->Caption();
        std::vector<std::string> arguments;
        // Each argument reads "name:type", then " (required)", "=default" or nothing.
        for (const TRefactoringArgument& a : operation->Arguments())
            arguments.push_back(a.Name + ":" + ArgumentTypeName(a.Type) +
                                (a.Required          ? " (required)"
                                 : a.Default.empty() ? std::string()
                                                     : "=" + a.Default));
        if (!arguments.empty()) line += " [" + Join(arguments, ", ") + "]";
        out << line << "\n";
    }
}

// A command that answers a place reads the file and prints the place.
int Locate(const IRefactoring& operation, const std::string& file,
           const TRefactoringRequest& request) {
    TParsedFile parsed;
    // Parsed directly rather than through EditFile, since nothing is written; any error message in
    // the parse stops the command.
    if (!ParseFile(file, parsed, std::cerr)) return 1;
    for (const TMessageDetails& m : parsed.Explorer.Messages().MessageList())
        if (m.Severity == msError) {
            std::cerr << Diagnostic(file, m) << "\n"
                      << Diagnostic(file, 0, 0, TDiagnosticLevel::Error,
                                    "the unit is badly formatted")
                      << "\n";
            return 1;
        }
    const TModuleItem& module = *parsed.Explorer.Module();
    const TRefactoringCheck check = operation.Check(module, request);
    // Locate is asked only when the check allows; with no place the error shows either the refusal
    // or that there is nowhere to go.
    const std::optional<TTextPoint> place =
        check.Allowed() ? operation.Locate(module, request) : std::nullopt;
    if (!place) {
        std::cerr << Diagnostic(file, request.At.Line + 1, request.At.Column,
                                TDiagnosticLevel::Error,
                                check.Allowed() ? operation.Caption() + ": no place to go to"
                                                : check.Refusal)
                  << "\n";
        return 1;
    }
    // The line is printed from 1 again; the column is already counted from 1.
    std::cout << file << ":" << place->Line + 1 << ":" << place->Column << "\n";
    return 0;
}

int Apply(const TApplyArgs& args) {
    const IRefactoring* operation = PascalRefactorings().Find(args.Name);
    if (!operation)
        throw CLI::ValidationError(
            "NAME",
            Format("unknown command \"%s\"; 'wayfinder apply --list' lists them", args.Name));
    LoadEditingSettings(args.Edit);
    TApplyContext context;
    context.Load();
    const TRefactoringRequest request = Request(*operation, args, context);
    if (operation->Result() == TRefactoringResult::Place)
        return Locate(*operation, args.File, request);

    // A message names the cursor's place only when one was given.
    const bool placed = !args.At.empty() || !args.Selection.empty();
    // Without a cursor or selection, messages carry line and column 0.
    const int line = placed ? request.At.Line + 1 : 0, column = placed ? request.At.Column : 0;
    // Kept to tell afterwards whether the operation changed the copy buffer.
    const std::string bufferBefore = context.CopyBuffer;
    bool refused = false;
    // The third argument tells EditFile whether the operation needs a clean model.
    const int status = EditFile(
        args.File, args.Edit.DryRun, operation->Needs() == TModelNeed::CleanModel,
        [&](TEditContext& c) {
            c.RefusalLine = line;
            c.RefusalCol = column;
            // Nobody is there to answer: a question is shown and answered no, which ends the
            // command with nothing changed.
            c.Editor.SetConfirm([&](const std::string& question) {
                std::cerr << Diagnostic(args.File, line, column, TDiagnosticLevel::Note,
                                        question + " (answered no)")
                          << "\n";
                return false;
            });
            const TRefactoringCheck check = operation->Check(c.Module, request);
            // A refusal is reported at the cursor and flagged, so the exit code is 1 even though
            // EditFile itself succeeds.
            if (!check.Allowed()) {
                std::cerr << Diagnostic(args.File, line, column, TDiagnosticLevel::Error,
                                        check.Refusal + "; nothing changed")
                          << "\n";
                refused = true;
                return;
            }
            const TRefactoringEdit edit = ApplyRefactoring(*operation, c.Editor, request);
            if (!edit.Summary.empty()) c.Report << edit.Summary << "\n";
        },
        std::cout, std::cerr);
    if (status != 0 || refused) return 1;
    // The buffer is written only after a successful, real edit; if writing fails the exit code is
    // 1 though the unit was already changed.
    if (context.CopyBuffer != bufferBefore && !args.Edit.DryRun) {
        std::string error;
        if (!WriteFileAtomic(context.CopyBufferFile(), context.CopyBuffer, error)) {
            std::cerr << "wayfinder: cannot keep the copy buffer: " << error << "\n";
            return 1;
        }
    }
    return 0;
}

} // namespace

void AddApplyCommand(CLI::App& app, int& exitCode) {
    auto* cmd = app.add_subcommand("apply", "Run one editing command on a unit");
    // Shared so the callback, run after this function has returned, still owns the storage the
    // options write into; exitCode must also outlive parsing.
    auto args = std::make_shared<TApplyArgs>();
    cmd->add_flag("--list", args->List, "List the commands with their arguments");
    cmd->add_option("name", args->Name, "The command's short name or action name");
    cmd->add_option("file", args->File, "The unit to change");
    cmd->add_option("--at", args->At, "The cursor, counted from 1")->type_name("LINE:COL");
    cmd->add_option("--select", args->Selection, "The selection, counted from 1")
        ->type_name("L1:C1-L2:C2");
    cmd->add_option("--arg", args->Arguments, "An argument of the command")->type_name("KEY=VALUE");
    AddEditCommandOptions(*cmd, args->Edit);
    cmd->callback([args, &exitCode] {
        // --list needs no name or file and ignores them.
        if (args->List) {
            PrintList(std::cout);
            exitCode = 0;
            return;
        }
        if (args->Name.empty() || args->File.empty())
            throw CLI::ValidationError("apply", "needs a command NAME and a FILE (or --list)");
        exitCode = Apply(*args);
    });
}

} // namespace wf::cli
