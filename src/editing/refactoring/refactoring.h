#pragma once
// One editing command behind one small interface: what it is (names, caption, kind, what it needs
// of the model and the selection, the arguments it takes), a cheap check at a position that
// refuses with a reason a person understands, the code actions it offers there, and the apply
// step that edits through a module editor and answers the edit it made (or, for a command that
// moves the cursor, the place to go to). Nothing here knows a protocol or a command line: a
// language server asks the offers of every registered command at the cursor to list its code
// actions, and a command line or an editor command applies one by name (see
// refactoring_registry.h). What a command needs beyond the editor comes in a context the caller
// fills.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wf {

class TEmbraceSnippetsStore;
class TModuleItem;
class TPascalModuleEditor;
class TPascalSortingOptions;

// Code actions group commands as the protocol does: a source action works on the whole unit's
// layout, a refactoring on code at the cursor.
enum class TRefactoringKind { Source, Refactor };

// What a command reads: a model read without syntax errors, or the lines alone (it runs on a unit
// with errors too).
enum class TModelNeed { CleanModel, LinesAlone };

// What a command does with the selection.
enum class TSelectionNeed {
    Ignored,
    Lines, // the selected lines, or the caret's line
    Wraps, // the selected lines, offered only on a selection
};

// What a command answers: an edit of the text, or a place to go to.
enum class TRefactoringResult { Edit, Place };

enum class TArgumentType {
    Text,
    Identifier,
    UnitList, // comma-separated unit names
    Choice,   // one of the values the command computes (Choices)
    Boolean,  // true or false
};

// One named argument of a command, as a prompt or a command line asks for it.
struct TRefactoringArgument {
    std::string Name;
    TArgumentType Type = TArgumentType::Text;
    std::string Prompt;
    std::string Default;
    bool Required = false;
};

// The type's name as a person reads it ("text", "unit-list", ...).
const char* ArgumentTypeName(TArgumentType type);

// What a command needs beyond the editor; the caller fills what it has.
struct TRefactoringContext {
    // Read by paste, written by copy; null when the caller keeps none.
    std::string* CopyBuffer = nullptr;
    // The surround templates; null for none.
    const TEmbraceSnippetsStore* Templates = nullptr;
    // Answers a question of the command (true for yes/OK); null answers yes.
    std::function<bool(const std::string& question)> Confirm;
};

// A place in the text as the model counts: line 0-based, column 1-based in code points.
struct TTextPoint {
    int Line = 0;
    int Column = 1;
};

// What an operation is asked to do: where, over which lines, and with which named arguments
// ("units", "name", "type", ...), each a plain text.
struct TRefactoringRequest {
    TTextPoint At;
    // The caret as the caller has it, when it differs from At (a selection that starts elsewhere).
    std::optional<TTextPoint> Caret;
    // Whether any text is selected, even within one line.
    bool Selected = false;
    // The last line of the selection; below At.Line (the default) means no selection.
    int SelectionEndLine = -1;
    std::map<std::string, std::string> Arguments;
    // The sorting options the checks judge by (the apply step follows its editor's own); null for
    // the program's Pascal options.
    const TPascalSortingOptions* Sorting = nullptr;
    TRefactoringContext Context;

    // The argument's text, empty when it was not given.
    std::string Argument(const std::string& name) const;
    // Selects from `start` to `end` (either order, columns 1-based) with the caret at At: the
    // operation covers the lines from the first to the last, less a last line the selection
    // ends at the start of; At moves to the selection's start when the caret is on another
    // line (Caret keeps it).
    void Select(TTextPoint start, TTextPoint end);
    // The lines the operation covers: the selection, or the cursor line alone.
    int FirstLine() const { return At.Line; }
    int LastLine() const { return SelectionEndLine > At.Line ? SelectionEndLine : At.Line; }
    const TPascalSortingOptions& SortingOptions() const;
    TTextPoint CaretPoint() const { return Caret ? *Caret : At; }
};

// The answer of a check: empty when the operation can run, else why it cannot.
struct TRefactoringCheck {
    std::string Refusal;

    bool Allowed() const { return Refusal.empty(); }
    static TRefactoringCheck Allow() { return {}; }
    static TRefactoringCheck Refuse(std::string reason) { return {std::move(reason)}; }
};

// One code action a command offers at a position: its title and the arguments it adds.
struct TRefactoringAction {
    std::string Title;
    std::map<std::string, std::string> Arguments;
};

// One block of replaced lines: lines [FirstLine, FirstLine + RemovedCount) of the text before
// the operation became `Lines`. No block at all when the operation changed nothing.
struct TRefactoringEdit {
    int FirstLine = 0;
    int RemovedCount = 0;
    std::vector<std::string> Lines;
    // What the operation tells the developer ("Added: Classes"); may be empty.
    std::string Summary;

    bool Changed() const { return RemovedCount > 0 || !Lines.empty(); }
};

class IRefactoring {
public:
    virtual ~IRefactoring() = default;
    // The action name commands call it by, such as "QorDefaultSortClassAction".
    virtual std::string Name() const = 0;
    // The short name a command line takes, such as "sort-class".
    virtual std::string ShortName() const = 0;
    // The words a menu shows.
    virtual std::string Caption() const = 0;
    virtual TRefactoringKind Kind() const { return TRefactoringKind::Refactor; }
    virtual TModelNeed Needs() const { return TModelNeed::CleanModel; }
    virtual TSelectionNeed Selection() const { return TSelectionNeed::Ignored; }
    virtual TRefactoringResult Result() const { return TRefactoringResult::Edit; }
    virtual std::vector<TRefactoringArgument> Arguments() const { return {}; }
    // The values a Choice argument takes; empty for other arguments.
    virtual std::vector<std::string> Choices(const std::string& /*argument*/,
                                             const TRefactoringContext&) const {
        return {};
    }
    // The words a code-action list shows at the request's position, which may name what the
    // operation would change there ("Sort class TFoo"); the caption unless an operation says more.
    virtual std::string Title(const TModuleItem&, const TRefactoringRequest&) const {
        return Caption();
    }
    // Cheap enough to ask of every operation whenever the cursor moves: reads the model only.
    virtual TRefactoringCheck Check(const TModuleItem& module,
                                    const TRefactoringRequest& request) const = 0;
    // The code actions at the request's position: by default the title when the check allows,
    // none otherwise. A command may offer several (one per template) or offer only when it
    // would change something.
    virtual std::vector<TRefactoringAction> Actions(const TModuleItem& module,
                                                    const TRefactoringRequest& request) const;
    // Edits through the editor, which is inside a command already; answers the summary. Raises
    // EVlmToolsException (or EAbort) for what only the edit itself finds out.
    virtual std::string Apply(TPascalModuleEditor& editor,
                              const TRefactoringRequest& request) const = 0;
    // For a command whose result is a place: where to go from the request's position; none when
    // there is no place.
    virtual std::optional<TTextPoint> Locate(const TModuleItem&, const TRefactoringRequest&) const {
        return std::nullopt;
    }
};

// Checks the operation on the editor's module and runs it as one edit command (one undo step);
// answers the lines it changed. A refusal of the check raises EVlmToolsException with its reason
// before anything changes.
TRefactoringEdit ApplyRefactoring(const IRefactoring& operation, TPascalModuleEditor& editor,
                                  const TRefactoringRequest& request);

// Why `value` does not fit the operation's argument `name` (its type, or the choices the operation
// computes from the context); empty when it fits.
std::string ArgumentError(const IRefactoring& operation, const std::string& name,
                          const std::string& value, const TRefactoringContext& context);

// The one block of lines in which `after` differs from `before`.
TRefactoringEdit LineDifference(const std::vector<std::string>& before,
                                const std::vector<std::string>& after);

} // namespace wf
