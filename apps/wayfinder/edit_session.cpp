/*
 * Implements what the editing commands share: their flags, a one-time load of the stored editing
 * and sorting settings with per-call overrides, and EditFile. EditFile locks the file, reads its
 * raw bytes, parses the buffer text, runs the action through the editor and synchronizer, and
 * saves. The raw bytes read under the lock go to the save together with the lock's identity, so
 * the save can see whether the file changed on disk. The action writes to a string stream that is
 * printed only after a successful save, on a dry run, or when nothing changed. UnifiedDiff
 * produces the dry-run output as a single hunk.
 */
#include "edit_session.h"

#include "diagnostics.h"
#include "parsed_file.h"

#include "common/exceptions.h"
#include "common/file_lock.h"
#include "common/format.h"
#include "common/text.h"
#include "common/text_loading.h"
#include "editing/framework/module_editor_options.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/sorting/sorting_options.h"
#include "editing/sync/edit_synchronizer.h"
#include "editing/sync/ide_edit_synchronizer.h"
#include "engine/parsers/explorer_registry.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "engine/model/messages_item.h"
#include "engine/model/module_item.h"
#include "host/host_folders.h"
#include "host/host_platform.h"
#include "host/workspace.h"
#include "ide/buffer_text.h"
#include "settings/settings_store.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <sstream>

namespace wf::cli {

void AddEditCommandOptions(CLI::App& cmd, TEditCommandOptions& options) {
    cmd.add_flag("--dry-run", options.DryRun, "Print a unified diff instead of writing the file");
    cmd.add_option("--option", options.Overrides,
                   "Override a sorting or editing option, e.g. ClassIntfSortMode=moName")
        ->type_name("NAME=VALUE");
}

void LoadEditingSettings(const TEditCommandOptions& options) {
    // The static flag makes the editor registration and the store load happen once per process.
    // Overrides are applied on every call, so later calls assign on top of the same option
    // objects.
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        RegisterPascalEditor();
        // The command line never saves settings: a damaged file is reported, not kept aside.
        static THostPlatform platform(
            THostFolders::FromEnvironment(),
            [](const std::string& text) { std::cerr << "wayfinder: " << text << "\n"; },
            /*savesSettings=*/false);
        TQorSettingsStore store(platform);
        RegisterEditingOptions(store);
        RegisterSortingOptions(store);
        store.Load();
    }
    for (const std::string& assignment : options.Overrides) {
        // Only the first '=' splits, so "A=B=C" sets A to "B=C". Both sides are trimmed, so " A =
        // 1 " works.
        size_t eq = assignment.find('=');
        if (eq == std::string::npos)
            throw CLI::ValidationError("--option",
                                       Format("expected NAME=VALUE, got \"%s\"", assignment));
        std::string name = Trim(assignment.substr(0, eq));
        std::string value = Trim(assignment.substr(eq + 1));
        // The sorting options are searched first. A name found there is set there only, because of
        // the break below.
        TPersistent* objects[] = {&PascalSortingOptions(),
                                  &TModuleEditorOptions::ForLanguage(lanPascal)};
        bool done = false;
        for (TPersistent* object : objects) {
            if (const TPropertyInfo* p = FindProperty(*object, name)) {
                if (!p->SetText(*object, value))
                    throw CLI::ValidationError("--option",
                                               Format("\"%s\" is not a value of %s", value, name));
                done = true;
                break;
            }
        }
        if (!done) throw CLI::ValidationError("--option", Format("unknown option \"%s\"", name));
    }
}

namespace {

// Saving replaces the file by a new one, so other hard links to it keep the old text.
uintmax_t OtherHardLinks(const std::string& file) {
    std::error_code ec;
    const uintmax_t links = std::filesystem::hard_link_count(file, ec);
    // A count of 1, or any error reading it, gives 0 and no note. Three links give 2 others.
    return !ec && links > 1 ? links - 1 : 0;
}

} // namespace

int EditFile(const std::string& file, bool dryRun, bool needCleanModel, const TEditAction& action,
             std::ostream& out, std::ostream& err) {
    if (!CheckPascalFileName(file, err)) return 1;
    // Held until the file is written: another writer that takes it too (this program does)
    // waits, and then edits the text written here instead of overwriting it.
    TFileLock lock(file);
    if (!lock.Locked()) {
        err << "wayfinder: cannot read " << file << ": " << lock.Error() << "\n";
        return 1;
    }
    // The raw bytes are kept apart from the buffer text; they are what the save later compares
    // against the file on disk.
    std::string bytesBefore, error;
    if (!ReadFileBytes(file, bytesBefore, error)) {
        err << "wayfinder: cannot read " << file << ": " << error << "\n";
        return 1;
    }
    THostWorkspace workspace;
    THostEditBuffer* buffer = workspace.Open(file, &error);
    if (!buffer) {
        err << "wayfinder: cannot open " << file << ": " << error << "\n";
        return 1;
    }
    if (buffer->IsReadOnly()) {
        err << "wayfinder: " << file << " is read-only; nothing changed\n";
        return 1;
    }
    const std::string textBefore = ReadBufferText(*buffer);
    TDelphiModuleExplorer explorer;
    explorer.Explore(nullptr, false, textBefore);
    std::unique_ptr<TModuleItem> module = explorer.TakeModule();
    const TMessagesItem& messages = explorer.Messages();
    // Only error-severity messages block the edit; warnings and hints pass. The first error found
    // is printed together with the refusal.
    if (needCleanModel) {
        for (const auto& m : messages.MessageList())
            if (m.Severity == msError) {
                err << Diagnostic(file, m) << "\n"
                    << Diagnostic(file, 0, 0, TDiagnosticLevel::Error,
                                  "the unit is badly formatted; nothing changed")
                    << "\n";
                return 1;
            }
    }
    // Checked whether or not a clean model was asked for, since the editor needs a heading to work
    // on.
    if (!module->HasHeading()) {
        err << Diagnostic(file, 0, 0, TDiagnosticLevel::Error,
                          "no unit, program, library or package heading; nothing changed")
            << "\n";
        return 1;
    }
    TIDEEditSynchronizer synchronizer(workspace, false);
    TPascalModuleEditor editor(module.get(), synchronizer);
    editor.SetSortingOptions(&PascalSortingOptions());
    std::ostringstream report;
    // The context refers to the module, editor, messages and report, all locals of this call, so
    // the action must not keep it past its return.
    TEditContext context{*module, editor, messages, report};
    try {
        // The command object lives only for the action and is destroyed, even on an exception,
        // before the buffer text is read back below.
        TEditCommand command(editor);
        action(context);
    } catch (const EAbort&) {
        err << "wayfinder: " << file << ": cancelled; nothing changed\n";
        return 1;
    } catch (const EVlmToolsException& e) {
        // The action may set the refusal position before throwing; left at 0, the position is
        // omitted from the line.
        err << Diagnostic(file, context.RefusalLine, context.RefusalCol, TDiagnosticLevel::Error,
                          std::string(e.what()) + "; nothing changed")
            << "\n";
        return 1;
    }
    const std::string textAfter = ReadBufferText(*buffer);
    // When the text is unchanged, nothing is written and 0 is returned. A dry run prints the
    // report and then the diff, but only when the text differs.
    if (textAfter == textBefore || dryRun) {
        out << report.str();
        if (textAfter != textBefore) out << UnifiedDiff(file, textBefore, textAfter);
        return 0;
    }
    // A writer that does not lock (another program) may still have changed the file: the write
    // checks, as late as it can, that it replaces what was read.
    const TExpectedFile expected{lock.Identity(), bytesBefore};
    // Counted before saving, because the save replaces the file and the count would then describe
    // the new one.
    const uintmax_t otherLinks = OtherHardLinks(file);
    if (!workspace.Save(file, &error, &expected)) {
        err << "wayfinder: " << error << "; nothing written\n";
        return 1;
    }
    out << report.str();
    if (otherLinks > 0)
        err << "wayfinder: note: " << file << " was replaced; its " << otherLinks
            << " other hard link(s) keep the old text\n";
    return 0;
}

std::string UnifiedDiff(const std::string& file, const std::string& before,
                        const std::string& after) {
    // Prefix and suffix are used as the counts of equal leading and trailing lines of the two
    // texts.
    auto a = SplitLines(before), b = SplitLines(after);
    const auto [prefix, suffix] = CommonEnds(a, b);
    // Equal line lists give an empty string, with no header at all.
    if (prefix == a.size() && prefix == b.size()) return {};
    const size_t context = 3;
    size_t from = prefix > context ? prefix - context : 0;
    // a.size() - suffix + context can pass the end near the bottom of the file; min clamps the
    // trailing context there.
    size_t tailA = std::min(a.size(), a.size() - suffix + context);
    size_t tailB = std::min(b.size(), b.size() - suffix + context);
    std::ostringstream s;
    s << "--- " << file << "\n+++ " << file << "\n";
    auto range = [](size_t start, size_t count) {
        // A non-empty range starts at its first line counted from 1. An empty range keeps start as
        // it is, so an insertion into an empty file shows "-0,0".
        return Format("%d,%d", count ? int(start) + 1 : int(start), int(count));
    };
    s << "@@ -" << range(from, tailA - from) << " +" << range(from, tailB - from) << " @@\n";
    for (size_t i = from; i < prefix; ++i) s << " " << a[i] << "\n";
    for (size_t i = prefix; i < a.size() - suffix; ++i) s << "-" << a[i] << "\n";
    for (size_t i = prefix; i < b.size() - suffix; ++i) s << "+" << b[i] << "\n";
    // Trailing context is taken from a; these lines are common to both texts, so b would give the
    // same lines.
    for (size_t i = a.size() - suffix; i < tailA; ++i) s << " " << a[i] << "\n";
    return s.str();
}

} // namespace wf::cli
