#pragma once
// One refactoring or wizard behind one small interface: a cheap check at a position that refuses
// with a reason a person understands, and the apply step that edits through a module editor and
// answers the edit it made. Nothing here knows a protocol: a language server asks the check of
// every registered operation at the cursor to list its code actions, and an editor command
// applies one by name (see refactoring_registry.h).
#include <map>
#include <string>
#include <vector>

namespace wf {

class TModuleItem;
class TPascalModuleEditor;
class TPascalSortingOptions;

// A place in the text as the model counts: line 0-based, column 1-based in code points.
struct TTextPoint {
    int Line = 0;
    int Column = 1;
};

// What an operation is asked to do: where, over which lines, and with which named arguments
// ("units", "name", "type", ...), each a plain text.
struct TRefactoringRequest {
    TTextPoint At;
    // The last line of the selection; below At.Line (the default) means no selection.
    int SelectionEndLine = -1;
    std::map<std::string, std::string> Arguments;
    // The sorting options the checks judge by (the apply step follows its editor's own); null for
    // the program's Pascal options.
    const TPascalSortingOptions* Sorting = nullptr;

    // The argument's text, empty when it was not given.
    std::string Argument(const std::string& name) const;
    // The lines the operation covers: the selection, or the cursor line alone.
    int FirstLine() const { return At.Line; }
    int LastLine() const { return SelectionEndLine > At.Line ? SelectionEndLine : At.Line; }
    const TPascalSortingOptions& SortingOptions() const;
};

// The answer of a check: empty when the operation can run, else why it cannot.
struct TRefactoringCheck {
    std::string Refusal;

    bool Allowed() const { return Refusal.empty(); }
    static TRefactoringCheck Allow() { return {}; }
    static TRefactoringCheck Refuse(std::string reason) { return {std::move(reason)}; }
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
    // The words a menu shows.
    virtual std::string Caption() const = 0;
    // The words a code-action list shows at the request's position, which may name what the
    // operation would change there ("Sort class TFoo"); the caption unless an operation says more.
    virtual std::string Title(const TModuleItem&, const TRefactoringRequest&) const {
        return Caption();
    }
    // Cheap enough to ask of every operation whenever the cursor moves: reads the model only.
    virtual TRefactoringCheck Check(const TModuleItem& module,
                                    const TRefactoringRequest& request) const = 0;
    // Edits through the editor, which is inside a command already; answers the summary. Raises
    // EVlmToolsException (or EAbort) for what only the edit itself finds out.
    virtual std::string Apply(TPascalModuleEditor& editor,
                              const TRefactoringRequest& request) const = 0;
};

// Checks the operation on the editor's module and runs it as one edit command (one undo step);
// answers the lines it changed. A refusal of the check raises EVlmToolsException with its reason
// before anything changes.
TRefactoringEdit ApplyRefactoring(const IRefactoring& operation, TPascalModuleEditor& editor,
                                  const TRefactoringRequest& request);

// The one block of lines in which `after` differs from `before`.
TRefactoringEdit LineDifference(const std::vector<std::string>& before,
                                const std::vector<std::string>& after);

} // namespace wf
