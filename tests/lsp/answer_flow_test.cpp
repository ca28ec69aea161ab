// How answers leave the server: each one as soon as it is made, and a cancellation still reaches
// a request that waits behind others of the same batch.
#include "lsp/language_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace wf::lsp {
namespace {

using nlohmann::json;
using TMessages = TLanguageServer::TMessages;

// The one in-memory document that both tests open and query.
const std::string kUri = "file:///mem/Flow.pas";

json Request(int id, const std::string& method, json params) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}};
}

json Notice(const std::string& method, json params) {
    return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

// A server with one open document whose sender records what each write carried.
struct TFlowServer {
    TLanguageServer Server;
    // The ids of the answers of each write, in the order of the writes.
    std::vector<std::vector<json>> Writes;

    // The opening messages go to a local list before any sender is set, so nothing from them is
    // recorded in Writes.
    TFlowServer() {
        TMessages out;
        Server.Handle(Request(1, "initialize", {{"capabilities", json::object()}}), out);
        Server.Handle(Notice("initialized", json::object()), out);
        Server.Handle(Notice("textDocument/didOpen",
                             {{"textDocument",
                               {{"uri", kUri},
                                {"languageId", "pascal"},
                                {"version", 1},
                                {"text", "unit Flow;\ninterface\ntype\n  TFoo = class\n"
                                         "    procedure Bar;\n  end;\nimplementation\n"
                                         "procedure TFoo.Bar;\nbegin\nend;\nend.\n"}}}}),
                      out);
        // An answer is a message with an id and no method. Each write that carries answers adds
        // one entry of their ids, and a write carrying only notifications adds nothing.
        Server.SetSender([this](TMessages& messages) {
            std::vector<json> ids;
            for (const json& m : messages)
                if (m.contains("id") && !m.contains("method")) ids.push_back(m["id"]);
            if (!ids.empty()) Writes.push_back(ids);
            // Clearing the list is what the test relies on to show the messages were written,
            // since the batch's own list must stay empty.
            messages.clear();
        });
    }
};

TEST(AnswerFlow, EachAnswerIsWrittenBeforeTheNextRequestOfItsBatchRuns) {
    TFlowServer flow;
    const json doc = {{"textDocument", {{"uri", kUri}}}};
    TMessages out;
    flow.Server.HandleBatch({Request(2, "textDocument/documentSymbol", doc),
                             Request(3, "textDocument/foldingRange", doc),
                             Request(4, "wayfinder/keyBindings", json::object())},
                            out);
    EXPECT_TRUE(out.empty()) << "written answers are not kept";
    // One write per answer, in request order, rather than one write holding all three.
    const std::vector<std::vector<json>> expected = {{2}, {3}, {4}};
    EXPECT_EQ(flow.Writes, expected);
}

TEST(AnswerFlow, ACancellationReachesARequestWaitingBehindAnsweredOnes) {
    TFlowServer flow;
    const json doc = {{"textDocument", {{"uri", kUri}}}};
    TMessages out;
    std::vector<json> answers;
    // Replaces the recording sender so that the whole answers are kept, not just their ids.
    flow.Server.SetSender([&](TMessages& messages) {
        for (json& m : messages)
            if (m.contains("id") && !m.contains("method")) answers.push_back(std::move(m));
        messages.clear();
    });
    // The cancellation of id 3 comes after it in the batch. Request 3 is still waiting while
    // request 2 is answered, and it must come back as an error rather than a result.
    flow.Server.HandleBatch({Request(2, "textDocument/documentSymbol", doc),
                             Request(3, "textDocument/foldingRange", doc),
                             Notice("$/cancelRequest", {{"id", 3}})},
                            out);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(answers[0].contains("result"));
    EXPECT_EQ(answers[1]["id"], 3);
    EXPECT_EQ(answers[1]["error"]["code"], ecRequestCancelled);
}

} // namespace
} // namespace wf::lsp
