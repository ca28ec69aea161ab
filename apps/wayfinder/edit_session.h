#pragma once
// What the editing commands share: the settings (from the store, overridden on the command line),
// and one edit of one file through the host: the file is locked, read into a buffer, parsed,
// edited through the synchronizer, and written back atomically only when the edit succeeded and
// the file did not change on disk meanwhile (or shown as a unified diff with --dry-run).

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace wf {
class TModuleItem;
class TPascalModuleEditor;
class TMessagesItem;
} // namespace wf

namespace wf::cli {

struct TEditCommandOptions {
    bool DryRun = false;
    // "Name=Value" assignments to the Pascal sorting or editing options.
    std::vector<std::string> Overrides;
};

void AddEditCommandOptions(CLI::App& cmd, TEditCommandOptions& options);

// Loads the stored options and applies the overrides; raises CLI::ValidationError for an
// override that names no option or does not convert.
void LoadEditingSettings(const TEditCommandOptions& options);

// The model of a parsed file and the editor over its buffer. What the action did goes to
// `Report`, which is printed only once the file is written (or shown as a diff): a save that fails
// must not leave "Added: ..." on the screen.
struct TEditContext {
    TModuleItem& Module;
    TPascalModuleEditor& Editor;
    const TMessagesItem& ParserMessages;
    std::ostream& Report;
    // Where a refusal that the action raises is reported (from 1; 0 leaves the position out).
    int RefusalLine = 0, RefusalCol = 0;
};

using TEditAction = std::function<void(TEditContext& context)>;

// Runs the action on the file. Answers 0 when it succeeded (the file is written unless nothing
// changed or it is a dry run), 1 when the file could not be read, parsed cleanly (when
// `needCleanModel`), edited or written.
int EditFile(const std::string& file, bool dryRun, bool needCleanModel, const TEditAction& action,
             std::ostream& out, std::ostream& err);

// A unified diff of two texts, one hunk around the changed lines.
std::string UnifiedDiff(const std::string& file, const std::string& before,
                        const std::string& after);

} // namespace wf::cli
