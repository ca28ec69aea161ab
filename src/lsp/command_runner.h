#pragma once
// Runs one editing command of the registry on a document's text, away from the client: the text
// goes into a buffer of a private host workspace, is parsed, edited through the module editor as
// one command, and read back. Nothing of the document changes here; the caller sends the new text
// to the client as an edit.
#include "editing/refactoring/refactoring.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace wf {
class IRefactoring;
class TEmbraceSnippetsStore;
} // namespace wf

namespace wf::lsp {

// Thrown from the question callback to stop a run until the developer has answered; the run
// is then repeated with the answer known. Not an exception of the editing layer, so that no
// command step swallows it.
struct TQuestionPending {
    std::string Question;
};

struct TCommandInput {
    std::string FileName;
    std::string Text;
    // The cursor in model positions (0-based line, 1-based column).
    int Line = 0;
    int Column = 1;
    // The selection in model lines and 0-based character columns, when there is one.
    bool HasSelection = false;
    int SelStartLine = 0, SelStartColumn = 0, SelEndLine = 0, SelEndColumn = 0;
    // The command's argument object, for the commands that need more than a position.
    nlohmann::json Arguments;
    // The surround templates, for the commands that take one.
    const TEmbraceSnippetsStore* Templates = nullptr;
    // Answers a question of the command (true for yes/OK); may throw TQuestionPending.
    std::function<bool(const std::string& question)> Confirm;
};

struct TCommandOutput {
    // The text after the command; equal to the input when nothing changed.
    std::string Text;
    // What the command tells the developer.
    std::vector<std::string> Messages;
};

// What a registry operation is asked at the input's position: the cursor, or the lines of the
// selection, the command's argument object as named texts, and the templates and the question
// callback as its context (the copy buffer is the caller's to add).
TRefactoringRequest RefactoringRequest(const TCommandInput& input);

// Runs the command. Raises std::invalid_argument for missing arguments, EVlmToolsException for
// a refusal of the editing layer or of a refactoring's check, EAbort when it ended quietly,
// TQuestionPending for a question that has no answer yet. `copyBuffer` is read by paste and written
// by copy.
TCommandOutput RunEditCommand(const IRefactoring& operation, const TCommandInput& input,
                              std::string& copyBuffer);

} // namespace wf::lsp
