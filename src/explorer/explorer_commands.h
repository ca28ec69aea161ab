#pragma once
// The explorer's commands at the model level. Those whose editing operations exist run them on
// the selected container or member through the module editor; the rest answer that they are not
// available yet, naming the command, and change nothing.
#include <string>
#include <string_view>
#include <vector>

namespace wf {

class TExplorerModel;
class TPascalModuleEditor;
class TPascalSortingOptions;
class TProcItem;
class TStringList;

struct TCommandResult {
    bool Done = false;
    std::string Message;
    // Navigation commands: where the editor goes (0-based line, 1-based column); -1 for nowhere.
    int Line = -1;
    int Col = 0;
};

inline constexpr const char* kMixedClassifiers =
    "Operation not allowed for members in different classifiers";
inline constexpr const char* kNoValidMembers = "No (valid) members selected for this operation";
inline constexpr const char* kNoMethodSelected = "No method selected";

class TExplorerCommands {
public:
    // The editor and the lines it edits may be null: the commands that edit then refuse.
    TExplorerCommands(TExplorerModel& model, TPascalModuleEditor* editor, const TStringList* lines)
        : model_(model), editor_(editor), lines_(lines) {}

    // Runs a command without arguments by its action name ("SortCurrentActionExecute").
    TCommandResult Execute(std::string_view command);
    // Whether a command does something yet.
    static bool IsWired(std::string_view command);
    static const std::vector<std::string_view>& AllCommands();

    // Commands that need more than the selection.
    TCommandResult AddProcedure(const TProcItem& templ);
    TCommandResult AddLocalVariable(const std::string& name, const std::string& type);
    TCommandResult Paste(const std::string& text);
    TCommandResult CheckSorting(const TPascalSortingOptions& options);
    // The all-members button: checks all five kind switches or, when all were checked, none;
    // `invert` (Ctrl held) flips each switch.
    TCommandResult AllMembers(bool invert);

    // What the copy commands put on the clipboard.
    const std::string& Clipboard() const { return clipboard_; }

private:
    TCommandResult LocateDeclaration(bool implementation);
    TCommandResult SortCurrent();
    TCommandResult SortAllClasses(bool andModule);
    TCommandResult NormalizeUses();
    TCommandResult Copy(bool wholeClass);
    TCommandResult GotoAncestor();
    TCommandResult GotoAccessMember(bool write);

    TExplorerModel& model_;
    TPascalModuleEditor* editor_;
    const TStringList* lines_;
    std::string clipboard_;
};

} // namespace wf
