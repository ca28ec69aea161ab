/*
 * Carries out the command table's commands for the language server. ExecuteCommand checks the
 * command, its argument object and the document version, and keeps them in a shared TRun. Run then
 * computes the new text with the editing registry's operation. When the operation asks a question,
 * the run stops; Ask sends the question as window/showMessageRequest and runs the command again
 * with the answer recorded, each time on the same text and version. An edit goes to the client as
 * workspace/applyEdit, and only once the client reports it applied is the request answered and the
 * document's undo record kept. The settings store exists only after Start, and Stop saves it.
 */
#include "lsp/command_service.h"

#include "common/exceptions.h"
#include "common/format.h"
#include "common/text.h"
#include "editing/framework/module_editor_options.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/refactorings/pascal_refactorings.h"
#include "editing/pascal/sorting/pascal_class_sorting.h"
#include "editing/pascal/sorting/sorting_options.h"
#include "editing/refactoring/refactoring_registry.h"
#include "engine/model/messages_item.h"
#include "engine/model/module_item.h"
#include "expert/command_table.h"
#include "expert/key_bindings.h"
#include "lsp/command_runner.h"
#include "lsp/model_requests.h"
#include "lsp/rpc_messages.h"
#include "lsp/text_document.h"
#include "lsp/text_edits.h"
#include "lsp/uri.h"
#include "snippets/code_snippets.h"
#include "settings/folders.h"
#include "settings/settings_store.h"
#include "snippets/surround_templates.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace wf::lsp {

using nlohmann::json;

namespace {

// Every command name the client sees carries this prefix; ExecuteCommand strips it before looking
// the name up in the table.
constexpr const char* kCommandPrefix = "wayfinder.";
// Error codes as the answers carry them: -32602 and -32603 are JSON-RPC's, the rest the language
// server protocol's.
constexpr int kInvalidParams = -32602;
constexpr int kInternalError = -32603;
constexpr int kContentModified = -32801;
constexpr int kRequestCancelled = -32800;
constexpr int kRequestFailed = -32803;
// The MessageType values of window/showMessage.
constexpr int kMessageError = 1, kMessageWarning = 2, kMessageInfo = 3;

// The system's texts break lines with CR or CR LF; editors expect LF.
std::string ClientText(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR followed by LF is dropped and the LF kept; a lone or trailing CR becomes LF, so
        // "a\r\nb\rc" becomes "a\nb\nc".
        if (text[i] != '\r')
            out += text[i];
        else if (i + 1 >= text.size() || text[i + 1] != '\n')
            out += '\n';
    }
    return out;
}

// A notification, so it has no id and gets no answer.
json ShowMessage(int type, const std::string& text) {
    return {{"jsonrpc", "2.0"},
            {"method", "window/showMessage"},
            {"params", {{"type", type}, {"message", ClientText(text)}}}};
}

// A protocol position as a model position (0-based line, 1-based column), clamped to the text.
void ModelPosition(TTextDocument& doc, const json& p, TPositionEncoding encoding, int& line,
                   int& column) {
    line = p.at("line").get<int>();
    const int character = p.at("character").get<int>();
    if (line < 0 || character < 0) throw std::invalid_argument("position must not be negative");
    if (line >= doc.LineCount()) line = std::max(0, doc.LineCount() - 1);
    column = ColumnOfCharacter(doc.Line(line), character, encoding);
}

// The cursor and selection of a command's argument object ({position, range?}) as the runner
// takes them; without a position the cursor is the start of the range.
void ReadPlace(TTextDocument& doc, const json& argument, TPositionEncoding encoding,
               TCommandInput& input) {
    if (argument.contains("position"))
        ModelPosition(doc, argument["position"], encoding, input.Line, input.Column);
    if (!argument.contains("range")) return;
    const json& range = argument["range"];
    // The model columns are 1-based, while the runner's selection columns are 0-based, so one is
    // subtracted below: model column 5 becomes selection column 4.
    int startColumn = 1, endColumn = 1;
    ModelPosition(doc, range.at("start"), encoding, input.SelStartLine, startColumn);
    ModelPosition(doc, range.at("end"), encoding, input.SelEndLine, endColumn);
    input.SelStartColumn = startColumn - 1;
    input.SelEndColumn = endColumn - 1;
    // A collapsed range (start equals end) is no selection, although its lines and columns stay
    // set.
    input.HasSelection =
        input.SelStartLine != input.SelEndLine || input.SelStartColumn != input.SelEndColumn;
    // A given position wins for the cursor; otherwise the cursor takes the range start with its
    // 1-based column.
    if (!argument.contains("position")) {
        input.Line = input.SelStartLine;
        input.Column = startColumn;
    }
}

// Every kind other than Source is offered as "refactor", the two kinds Capabilities announces.
const char* ActionKind(const IRefactoring& operation) {
    return operation.Kind() == TRefactoringKind::Source ? "source" : "refactor";
}

// The registry's operation of a command of the table; null for the server's own and for the
// commands nobody carries out. A command that the registry gained is live without a change of
// the table.
const IRefactoring* EditingOperation(const TCommandInfo& info) {
    const bool editing = info.Handling == TCommandHandling::EditingCommand ||
                         info.Handling == TCommandHandling::None;
    return editing ? PascalRefactorings().Find(info.Name) : nullptr;
}

// The single argument object is exactly what ExecuteCommand reads back as arguments[0].
json CommandObject(const std::string& title, const std::string& action, const json& argument) {
    return {{"title", title},
            {"command", kCommandPrefix + action},
            {"arguments", json::array({argument})}};
}

json CodeAction(const std::string& title, const char* kind, const std::string& action,
                const json& argument) {
    return {{"title", title}, {"kind", kind}, {"command", CommandObject(title, action, argument)}};
}

} // namespace

// The state of one executeCommand request, shared by Run and the handlers of the client's answers
// so that it outlives the call that started it.
struct TCommandService::TRun {
    // The request id that every answer, error or result, goes to.
    json Id;
    std::string Action;
    TCommandHandling Handling = TCommandHandling::None;
    // The registry's operation of an editing command.
    const IRefactoring* Operation = nullptr;
    // Starts every message and the edit's label; Undo replaces it with "Undo " and the recorded
    // label.
    std::string Caption;
    std::string Uri;
    // The first argument object: textDocument, an optional position and range, and the named
    // arguments a code action added.
    json Argument;
    // The version the command was accepted on; each rerun and the edit itself are checked against
    // it.
    int64_t Version = 0;
    // The developer's answers to the command's questions so far.
    std::map<std::string, bool> Answers;
};

// The key bindings exist from construction, so KeyBindings has an object before Start, which
// replaces it.
TCommandService::TCommandService(TCommandServiceHost host, ISettingsPlatform* settings)
    : host_(std::move(host)), settings_(settings),
      bindings_(std::make_unique<TQorKeyBindings>(TQorKeyBindings::ForCommandTable())),
      templates_(std::make_unique<TEmbraceSnippetsStore>()),
      snippets_(std::make_unique<TCodeSnippetStores>()) {}

TCommandService::~TCommandService() = default;

// A command with the server's own handling is always carried out; an editing command, or one with
// no handling, only when the registry has its operation.
bool TCommandService::Handles(const std::string& action) {
    const TCommandInfo* info = FindCommand(action);
    if (!info) return false;
    const bool editing = info->Handling == TCommandHandling::EditingCommand ||
                         info->Handling == TCommandHandling::None;
    return !editing || EditingOperation(*info);
}

// The options and the snippet stores are registered on the store before its Load; a template file
// that fails to load is reported and start goes on.
void TCommandService::Start() {
    RegisterPascalEditor();
    if (settings_) {
        store_ = std::make_unique<TQorSettingsStore>(*settings_);
        RegisterEditingOptions(*store_);
        RegisterSortingOptions(*store_);
        RegisterSnippetStores(*store_, *snippets_,
                              [this](const std::string& m) { settings_->ShowMessage(m); });
        // Stop saves only when this Load returned true.
        storeLoaded_ = store_->Load();
        std::string error;
        if (!templates_->Load(TEmbraceSnippetsStore::FileName(store_->Folders()), error))
            settings_->ShowMessage("Surround templates: " + error);
    }
    // Rebuilt from the table, then filled from the registry when there is one; AssignDefaults runs
    // in either case.
    bindings_ = std::make_unique<TQorKeyBindings>(TQorKeyBindings::ForCommandTable());
    if (settings_) bindings_->Load(settings_->Registry(), DefaultSettingsKey(), DefaultIdeTitle());
    bindings_->AssignDefaults();
}

void TCommandService::Started(TMessages& out) {
    // Without a settings store nothing is remembered, so every start would report every command.
    if (!settings_) return;
    // The report names commands by their table caption; a name the table does not know is shown as
    // it stands, and an empty report sends nothing.
    const std::string report = bindings_->AssignNewCommandDefaults([](const std::string& name) {
        const TCommandInfo* info = FindCommand(name);
        return info ? info->Caption : name;
    });
    if (!report.empty()) out.push_back(ShowMessage(kMessageInfo, report));
}

void TCommandService::Stop() {
    // Nothing is saved without a settings platform or after a failed load.
    if (!settings_ || !storeLoaded_) return;
    bindings_->Save(settings_->Registry(), DefaultSettingsKey(), DefaultIdeTitle());
    // The store's save makes the registry durable, the key bindings' values with it.
    store_->Save();
}

// Only commands that Handles accepts are announced, so an editing command with no registry
// operation is left out.
json TCommandService::Capabilities() const {
    json commands = json::array();
    for (const TCommandInfo& c : CommandTable())
        if (Handles(c.Name)) commands.push_back(kCommandPrefix + c.Name);
    return {{"executeCommandProvider", {{"commands", commands}}},
            {"codeActionProvider", {{"codeActionKinds", {"refactor", "source"}}}}};
}

const TCodeSnippetStore& TCommandService::PascalSnippets() const {
    return snippets_->ForLanguage(snlPascal);
}

json TCommandService::KeyBindings() const {
    json list = json::array();
    // One entry per action of the bindings; "live" is false for an action the table does not know
    // or the service does not carry out.
    for (const TQorActionData& a : bindings_->Actions()) {
        const TCommandInfo* info = FindCommand(a.ActionName);
        list.push_back({{"action", a.ActionName},
                        {"command", kCommandPrefix + a.ActionName},
                        {"caption", info ? info->Caption : a.ActionName},
                        {"shortcut", ShortCutToText(a.ShortCut)},
                        {"live", info && Handles(info->Name)}});
    }
    return {{"enabled", bindings_->Enabled()},
            {"doubleClickAction", bindings_->DoubleClickAction()},
            {"bindings", list}};
}

void TCommandService::ExecuteCommand(const json& id, const json& params, TMessages& out) {
    auto run = std::make_shared<TRun>();
    run->Id = id;
    try {
        const std::string command = params.at("command").get<std::string>();
        // rfind at 0 tests for the prefix at the very start: "wayfinder.X" looks up "X", and any
        // other name finds nothing.
        const TCommandInfo* info =
            command.rfind(kCommandPrefix, 0) == 0
                ? FindCommand(command.substr(std::string(kCommandPrefix).size()))
                : nullptr;
        if (!info) {
            out.push_back(ErrorAnswer(id, kInvalidParams, "unknown command " + command));
            return;
        }
        if (!Handles(info->Name)) {
            out.push_back(ErrorAnswer(id, kInvalidParams,
                                      info->Caption + " is not available in this editor"));
            return;
        }
        run->Action = info->Name;
        run->Handling = info->Handling;
        run->Operation = EditingOperation(*info);
        run->Caption = info->Caption;
        // A missing "arguments" defaults to an empty array and so fails the check below.
        const json& arguments = params.value("arguments", json::array());
        if (!arguments.is_array() || arguments.empty() || !arguments[0].is_object())
            throw std::invalid_argument("the command needs one argument object");
        run->Argument = arguments[0];
        run->Uri = run->Argument.at("textDocument").at("uri").get<std::string>();
        // The document must be open; the version kept is the store's, not the client's.
        TTextDocument* doc = host_.FindDocument(run->Uri);
        if (!doc) throw std::invalid_argument("document not open: " + run->Uri);
        run->Version = doc->Version();
        const json& textDocument = run->Argument["textDocument"];
        // A missing or non-integer version is not checked; a differing one ends the request with
        // ContentModified before anything runs.
        if (textDocument.contains("version") && textDocument["version"].is_number_integer() &&
            textDocument["version"].get<int64_t>() != doc->Version()) {
            out.push_back(ErrorAnswer(
                id, kContentModified,
                Format("%s was asked for version %d, but the document is at version %d; "
                       "nothing changed",
                       run->Caption, int(textDocument["version"].get<int64_t>()),
                       int(doc->Version()))));
            return;
        }
    } catch (const std::exception& e) {
        out.push_back(
            ErrorAnswer(id, kInvalidParams, std::string("workspace/executeCommand: ") + e.what()));
        return;
    }
    // Called outside the try; Run answers its own failures.
    Run(run, out);
}

// Runs on the first call and again after each answered question, each time from the document's
// current text.
void TCommandService::Run(std::shared_ptr<TRun> run, TMessages& out) {
    // The document can be closed between a question and its answer.
    TTextDocument* doc = host_.FindDocument(run->Uri);
    if (!doc) {
        out.push_back(
            ErrorAnswer(run->Id, kContentModified, "The document was closed; nothing changed"));
        return;
    }
    // The command is computed on the version it was asked for; a document that moved on while
    // the developer answered a question is not edited.
    if (doc->Version() != run->Version) {
        out.push_back(
            ErrorAnswer(run->Id, kContentModified,
                        Format("The document changed (version %d, the command was computed on %d); "
                               "nothing changed",
                               int(doc->Version()), int(run->Version))));
        return;
    }
    const TPositionEncoding encoding = host_.Encoding();
    // The undo command has no operation; a command without one, or one whose result is a place,
    // only navigates.
    if (run->Handling == TCommandHandling::UndoLast) return Undo(run, *doc, out);
    if (!run->Operation || run->Operation->Result() == TRefactoringResult::Place)
        return Navigate(run, *doc, out);

    TCommandInput input;
    input.FileName = FileNameOfUri(run->Uri).value_or(run->Uri);
    input.Text = doc->Text();
    input.Arguments = run->Argument;
    input.Templates = templates_.get();
    // An unanswered question throws TQuestionPending, which unwinds the operation; Ask then runs
    // it again, so an operation with two questions runs three times before it finishes.
    input.Confirm = [run](const std::string& question) {
        auto it = run->Answers.find(question);
        if (it == run->Answers.end()) throw TQuestionPending{question};
        return it->second;
    };
    TCommandOutput output;
    try {
        ReadPlace(*doc, run->Argument, encoding, input);
        // The copy buffer is shared by all commands and kept between them.
        output = RunEditCommand(*run->Operation, input, copyBuffer_);
    } catch (const TQuestionPending& q) {
        return Ask(run, q.Question, out);
    } catch (const ENothingToArrange& e) {
        out.push_back(ShowMessage(kMessageInfo, e.what()));
        out.push_back(Answer(run->Id, {{"applied", false}, {"message", e.what()}}));
        return;
    } catch (const EAbort&) {
        // The command ended quietly (a question answered with Cancel).
        out.push_back(Answer(run->Id, {{"applied", false}}));
        return;
    } catch (const EVlmToolsException& e) {
        out.push_back(ShowMessage(kMessageError, e.what()));
        out.push_back(
            ErrorAnswer(run->Id, kRequestFailed,
                        ClientText(run->Caption + ": " + e.what() + "; nothing changed")));
        return;
    } catch (const std::invalid_argument& e) {
        out.push_back(ErrorAnswer(run->Id, kInvalidParams, e.what()));
        return;
    } catch (const json::exception& e) {
        out.push_back(ErrorAnswer(run->Id, kInvalidParams, run->Caption + ": " + e.what()));
        return;
    } catch (const std::exception& e) {
        out.push_back(ShowMessage(kMessageError, run->Caption + " failed: " + e.what()));
        out.push_back(ErrorAnswer(run->Id, kInternalError,
                                  run->Caption + " failed: " + e.what() + "; nothing changed"));
        return;
    }
    // An unchanged text is answered as not applied, always with at least one message.
    if (output.Text == doc->Text()) {
        if (output.Messages.empty())
            output.Messages.push_back(run->Caption + ": nothing to change");
        for (const std::string& m : output.Messages) out.push_back(ShowMessage(kMessageInfo, m));
        out.push_back(
            Answer(run->Id, {{"applied", false}, {"message", Join(output.Messages, "\n")}}));
        return;
    }
    // The messages are held until the client reports the edit applied.
    ApplyEdit(run, *doc, output.Text, std::move(output.Messages), out);
}

void TCommandService::Ask(std::shared_ptr<TRun> run, const std::string& question, TMessages& out) {
    // Any answer other than OK, a failed request or a dismissed dialog included, counts as no.
    json params = {{"type", kMessageWarning},
                   {"message", ClientText(question)},
                   {"actions", json::array({{{"title", "OK"}}, {{"title", "Cancel"}}})}};
    host_.SendRequest(
        "window/showMessageRequest", params,
        [this, run, question](const TClientAnswer& answer, TMessages& out) {
            // A cancelled request ends the run without asking again.
            if (answer.Cancelled) return Cancelled(*run, answer.Error, out);
            const bool ok = !answer.Failed && answer.Result.is_object() &&
                            answer.Result.value("title", "") == "OK";
            // Kept under the question's text so that Confirm finds it on the rerun.
            run->Answers[question] = ok;
            Run(run, out);
        },
        out);
}

void TCommandService::ApplyEdit(std::shared_ptr<TRun> run, TTextDocument& doc,
                                const std::string& newText, std::vector<std::string> messages,
                                TMessages& out) {
    // One edit covering the changed lines, computed from the document's current text.
    const json edit = LineRangeEdit(doc.Text(), newText, host_.Encoding());
    // The record is kept only once the client has applied the edit.
    TUndoRecord record{doc.Text(), newText, run->Caption};
    json params = {
        {"label", run->Caption},
        {"edit",
         {{"documentChanges",
           json::array({{{"textDocument", {{"uri", run->Uri}, {"version", run->Version}}},
                         {"edits", json::array({edit})}}})}}}};
    host_.SendRequest(
        "workspace/applyEdit", params,
        [this, run, record = std::move(record),
         messages = std::move(messages)](const TClientAnswer& answer, TMessages& out) {
            if (answer.Cancelled) return Cancelled(*run, answer.Error, out);
            const bool applied = !answer.Failed && answer.Result.is_object() &&
                                 answer.Result.value("applied", false);
            if (!applied) {
                // The reason comes from a failed request, else from the result's failureReason,
                // else it is left out.
                std::string why = answer.Failed ? answer.Error
                                  : answer.Result.is_object()
                                      ? answer.Result.value("failureReason", std::string())
                                      : std::string();
                out.push_back(ErrorAnswer(run->Id, kRequestFailed,
                                          run->Caption + ": the editor did not apply the edit" +
                                              (why.empty() ? std::string() : " (" + why + ")") +
                                              "; nothing changed"));
                return;
            }
            // An applied undo drops the record, so it cannot be undone again; any other edit
            // replaces the document's record, one level per document.
            if (run->Handling == TCommandHandling::UndoLast)
                undo_.erase(run->Uri);
            else
                undo_[run->Uri] = record;
            for (const std::string& m : messages) out.push_back(ShowMessage(kMessageInfo, m));
            out.push_back(Answer(run->Id, {{"applied", true}}));
        },
        out);
}

// The client was asked something and never answered. Whether an edit it was sent got applied
// is not known, so the answer does not claim either.
void TCommandService::Cancelled(const TRun& run, const std::string& why, TMessages& out) {
    out.push_back(
        ErrorAnswer(run.Id, kRequestCancelled, run.Caption + ": cancelled (" + why + ")"));
}

// Runs on the run's checked version, like any other command.
void TCommandService::Undo(std::shared_ptr<TRun> run, TTextDocument& doc, TMessages& out) {
    auto it = undo_.find(run->Uri);
    // Only the system's own last command is undone, and only while nothing else changed the text.
    if (it == undo_.end() || it->second.After != doc.Text()) {
        // A record whose text no longer matches is dropped.
        if (it != undo_.end()) undo_.erase(it);
        out.push_back(Answer(run->Id, {{"applied", false}, {"message", "Nothing to undo"}}));
        return;
    }
    run->Caption = "Undo " + it->second.Label;
    // The earlier text goes out as an ordinary edit; ApplyEdit then drops the record.
    ApplyEdit(run, doc, it->second.Before, {}, out);
}

void TCommandService::Navigate(std::shared_ptr<TRun> run, TTextDocument& doc, TMessages& out) {
    const TPositionEncoding encoding = host_.Encoding();
    try {
        // A command that answers a place goes to the routine's other half, as the definition
        // requests do.
        if (run->Operation) {
            // A place command needs a position, and there is no default.
            const json& p = run->Argument.at("position");
            TLspPosition at{p.at("line").get<int32_t>(), p.at("character").get<int32_t>()};
            if (at.Line < 0 || at.Character < 0)
                throw std::invalid_argument("position must not be negative");
            json locations = RoutineLink(doc, at, TLinkTarget::Partner, encoding);
            if (locations.empty()) {
                out.push_back(
                    ShowMessage(kMessageInfo, "No method or procedure at cursor position"));
                // A null answer means no place was found.
                out.push_back(Answer(run->Id, nullptr));
                return;
            }
            const json& target = locations[0];
            // The client's answer to showDocument is not awaited; the request is answered with the
            // place found.
            host_.SendRequest(
                "window/showDocument",
                {{"uri", target["uri"]}, {"selection", target["range"]}, {"takeFocus", true}}, {},
                out);
            out.push_back(Answer(run->Id, target));
            return;
        }
        // Without an operation the answer is the explorer view; only SyncExplorer passes the
        // position along.
        json params = {{"textDocument", {{"uri", run->Uri}}}};
        if (run->Handling == TCommandHandling::SyncExplorer && run->Argument.contains("position"))
            params["position"] = run->Argument["position"];
        out.push_back(Answer(run->Id, ExplorerView(doc, params, encoding)));
    } catch (const std::exception& e) {
        out.push_back(ErrorAnswer(run->Id, kInvalidParams, run->Caption + ": " + e.what()));
    }
}

json TCommandService::CodeActions(TTextDocument& doc, const json& params) {
    const json& range = params.at("range");
    // The version goes with each action, so ExecuteCommand refuses it once the document has moved
    // on.
    json argument = {{"textDocument", {{"uri", doc.Uri()}, {"version", doc.Version()}}},
                     {"position", range["start"]}};
    TCommandInput where;
    // Read only to learn whether the range is empty; a collapsed range leaves "range" out of the
    // argument.
    ReadPlace(doc, json{{"range", range}}, host_.Encoding(), where);
    if (where.HasSelection) argument["range"] = range;

    // In the registry's order: the commands on the model, then those on lines.
    json actions = json::array();
    TModuleItem* module = doc.Model();
    // Model commands refuse a unit with syntax errors, so only the line commands are offered on
    // one.
    bool sound = module != nullptr;
    // A single error-severity message marks the unit as unsound.
    for (const TMessageDetails& m : doc.ParserMessages().MessageList())
        if (m.Severity == msError) sound = false;
    if (module) {
        where.Templates = templates_.get();
        TRefactoringRequest request = RefactoringRequest(where);
        request.Context.CopyBuffer = &copyBuffer_;
        for (TRefactoringCodeAction& offer : PascalRefactorings().Actions(*module, request)) {
            const IRefactoring& operation = *offer.Operation;
            // On an unsound unit only operations that need lines alone are offered.
            if (!sound && operation.Needs() != TModelNeed::LinesAlone) continue;
            json withArguments = argument;
            // The offer's own arguments are added, replacing any of the same name.
            for (const auto& [name, value] : offer.Action.Arguments) withArguments[name] = value;
            actions.push_back(CodeAction(offer.Action.Title, ActionKind(operation),
                                         operation.Name(), withArguments));
        }
    }
    auto undo = undo_.find(doc.Uri());
    const TCommandInfo* undoCommand = FindCommand(TCommandHandling::UndoLast);
    // Offered only when the record's after-text matches the document, the check Undo makes; the
    // argument has no version, so ExecuteCommand skips the version check.
    if (undoCommand && undo != undo_.end() && undo->second.After == doc.Text())
        actions.push_back(CodeAction("Undo " + undo->second.Label, "source", undoCommand->Name,
                                     {{"textDocument", {{"uri", doc.Uri()}}}}));
    return actions;
}

} // namespace wf::lsp
