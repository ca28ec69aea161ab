#pragma once
// The commands of the command table as the server offers them: workspace/executeCommand, the
// code actions at a position, the key bindings, and the settings that live from initialize to
// shutdown. A command that edits is computed on the document's current text and version and
// sent to the client as one workspace/applyEdit; its request is answered once the client has
// answered that. Questions of a command go to the developer as window/showMessageRequest and
// the command runs again with the answer.
#include "lsp/client_requests.h"
#include "lsp/positions.h"

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace wf {
class ISettingsPlatform;
class TCodeSnippetStore;
class TCodeSnippetStores;
class TEmbraceSnippetsStore;
class TQorKeyBindings;
class TQorSettingsStore;
} // namespace wf

namespace wf::lsp {

class TTextDocument;

struct TCommandServiceHost {
    std::function<TTextDocument*(const std::string& uri)> FindDocument;
    std::function<TPositionEncoding()> Encoding;
    std::function<void(const std::string& method, const nlohmann::json& params,
                       TClientRequests::THandler handler, std::vector<nlohmann::json>& out)>
        SendRequest;
};

class TCommandService {
public:
    using TMessages = std::vector<nlohmann::json>;

    // Without a settings platform nothing is loaded or saved and the key bindings are the
    // defaults.
    TCommandService(TCommandServiceHost host, ISettingsPlatform* settings);
    ~TCommandService();

    // Whether the service carries the action out: the table's own handling, or a command of the
    // editing registry.
    static bool Handles(const std::string& action);

    // initialize: the settings store, the command table, the key bindings.
    void Start();
    // initialized: tells the developer about commands that had no stored binding.
    void Started(TMessages& out);
    // shutdown: saves the settings and the key bindings (when the store loaded at start).
    void Stop();

    // The capabilities this part of the server adds to the initialize answer.
    nlohmann::json Capabilities() const;
    // Answers the request itself, now or once the client answered the edit.
    void ExecuteCommand(const nlohmann::json& id, const nlohmann::json& params, TMessages& out);
    nlohmann::json CodeActions(TTextDocument& doc, const nlohmann::json& params);
    nlohmann::json KeyBindings() const;
    // The Pascal code snippets: the product's own and the user's file, loaded at initialize.
    const TCodeSnippetStore& PascalSnippets() const;

private:
    struct TRun;
    struct TUndoRecord {
        std::string Before, After, Label;
    };
    void Run(std::shared_ptr<TRun> run, TMessages& out);
    void Ask(std::shared_ptr<TRun> run, const std::string& question, TMessages& out);
    void Cancelled(const TRun& run, const std::string& why, TMessages& out);
    void ApplyEdit(std::shared_ptr<TRun> run, TTextDocument& doc, const std::string& newText,
                   std::vector<std::string> messages, TMessages& out);
    void Undo(std::shared_ptr<TRun> run, TTextDocument& doc, TMessages& out);
    void Navigate(std::shared_ptr<TRun> run, TTextDocument& doc, TMessages& out);

    TCommandServiceHost host_;
    ISettingsPlatform* settings_;
    std::unique_ptr<TQorSettingsStore> store_;
    bool storeLoaded_ = false;
    std::unique_ptr<TQorKeyBindings> bindings_;
    std::unique_ptr<TEmbraceSnippetsStore> templates_;
    std::unique_ptr<TCodeSnippetStores> snippets_;
    std::map<std::string, TUndoRecord> undo_;
    std::string copyBuffer_;
};

} // namespace wf::lsp
