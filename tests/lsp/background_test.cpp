// The server with its module cache at work: typing goes to the cache without a parse, the
// refresh thread parses in the background, requests read the model of the current text, the
// workspace is scanned for workspace/symbol, and Run serves a stream from its reader thread.
#include "host/host_edit_buffer.h"
#include "host/workspace.h"
#include "lsp/language_server.h"
#include "lsp/message_framing.h"
#include "settings/rook_options.h"
#include "support/lsp_framing.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace wf::lsp {
namespace {

using nlohmann::json;
using TMessages = TLanguageServer::TMessages;

json Request(int id, const std::string& method, json params) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}};
}

json Notification(const std::string& method, json params) {
    return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

json Open(const std::string& uri, const std::string& text) {
    return Notification(
        "textDocument/didOpen",
        {{"textDocument",
          {{"uri", uri}, {"languageId", "pascal"}, {"version", 1}, {"text", text}}}});
}

// The range is empty, starting and ending at the same point, so the text is inserted and nothing
// is replaced.
json Insert(const std::string& uri, int version, int line, int character, const std::string& text) {
    json at = {{"line", line}, {"character", character}};
    return Notification("textDocument/didChange",
                        {{"textDocument", {{"uri", uri}, {"version", version}}},
                         {"contentChanges", json::array({{{"range", {{"start", at}, {"end", at}}},
                                                          {"text", text}}})}});
}

// Returns the first message with that id, or nullptr. The pointer points into out and is invalid
// once out changes.
const json* Answer(const TMessages& out, int id) {
    for (const json& m : out)
        if (m.contains("id") && m["id"] == id) return &m;
    return nullptr;
}

std::vector<std::string> Names(const json& symbols) {
    std::vector<std::string> names;
    for (const json& s : symbols) names.push_back(s["name"].get<std::string>());
    return names;
}

// The cache waits this long after an edit; short, so that the background path runs in a test.
class BackgroundTest : public testing::Test {
protected:
    // The delay lives in the shared TRookOptions instance, so SetUp saves it before setting 10,
    // and TearDown puts it back for later tests.
    void SetUp() override {
        delay_ = TRookOptions::Instance().ModifiedSyncDelay();
        TRookOptions::Instance().SetModifiedSyncDelay(10);
    }
    void TearDown() override { TRookOptions::Instance().SetModifiedSyncDelay(delay_); }
    int delay_ = 0;
};

const std::string kUnit = "unit Shapes;\ninterface\ntype\n  TShape = class\n  public\n"
                          "    procedure Draw;\n  end;\nimplementation\nprocedure TShape.Draw;\n"
                          "begin\nend;\nend.\n";

TEST_F(BackgroundTest, TypingReachesTheModelThroughTheBackgroundParse) {
    const std::string uri = "file:///mem/Shapes.pas";
    TLanguageServer server;
    TMessages out;
    server.Handle(Request(1, "initialize", {{"capabilities", json::object()}}), out);
    server.Handle(Open(uri, kUnit), out);
    // A new method typed one key at a time on line 6; no keystroke parses.
    const std::string typed = "    procedure Clear;\n";
    int version = 1;
    for (size_t i = 0; i < typed.size(); ++i)
        server.Handle(Insert(uri, ++version, 6, int(i), typed.substr(i, 1)), out);
    // After all the keystrokes the stored model is expected to lag behind the text, since none of
    // them parsed.
    EXPECT_FALSE(server.Store().ModelIsCurrent(server.Store().Get(uri)));
    // The server's mirror of the text keeps no undo of the client's typing, which would grow for
    // as long as the document stays open.
    THostEditBuffer* mirror = server.Store().Host().FindBuffer("/mem/Shapes.pas");
    ASSERT_TRUE(mirror);
    // Twenty single-character inserts still leave an undo count of 1.
    EXPECT_EQ(mirror->UndoCount(), 1);

    // Once the client is quiet the refresh thread parses, and the diagnostics of the last
    // version go out without a request asking for them.
    bool published = false;
    // Each round waits up to 100 ms for the store to hold fresh models, then OnIdle collects what
    // is due. The loop ends on diagnostics carrying the last version, or after 20 seconds.
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!published && std::chrono::steady_clock::now() < limit) {
        out.clear();
        server.Store().RunUntil([&] { return server.Store().HasFreshModels(); },
                                std::chrono::milliseconds(100));
        server.OnIdle(out);
        for (const json& m : out)
            if (m.value("method", "") == "textDocument/publishDiagnostics" &&
                m["params"]["version"] == version)
                published = true;
    }
    EXPECT_TRUE(published);

    out.clear();
    server.Handle(Request(2, "textDocument/documentSymbol", {{"textDocument", {{"uri", uri}}}}),
                  out);
    const json* answer = Answer(out, 2);
    ASSERT_TRUE(answer);
    // Clear, listed after Draw among TShape's children, shows that the background parse saw the
    // typed line.
    EXPECT_EQ(Names((*answer)["result"][0]["children"]),
              (std::vector<std::string>{"Draw", "Clear"}));

    // A request right after a keystroke reads the model of that keystroke's text.
    server.Handle(Insert(uri, ++version, 5, 18, "Now"), out);
    out.clear();
    server.Handle(Request(3, "textDocument/documentSymbol", {{"textDocument", {{"uri", uri}}}}),
                  out);
    answer = Answer(out, 3);
    ASSERT_TRUE(answer);
    // The request follows the edit with no wait, yet it must see DrawNow.
    EXPECT_EQ(Names((*answer)["result"][0]["children"]),
              (std::vector<std::string>{"DrawNow", "Clear"}));
}

TEST_F(BackgroundTest, WorkspaceSymbolsComeFromTheScannedFoldersWithProgress) {
    namespace fs = std::filesystem;
    // The process id in the folder name keeps concurrent runs apart.
    fs::path root = fs::temp_directory_path() / ("wf_lsp_ws_" + std::to_string(::getpid()));
    fs::create_directories(root / "sub");
    auto write = [&](const fs::path& p, const std::string& text) { std::ofstream(p) << text; };
    write(root / "Alpha.pas", "unit Alpha;\ninterface\ntype\n  TAlphaShape = class\n"
                              "    procedure Paint;\n  end;\nimplementation\n"
                              "procedure TAlphaShape.Paint;\nbegin\nend;\nend.\n");
    write(root / "sub" / "Beta.pas",
          "unit Beta;\ninterface\nprocedure BetaShapeHelper;\n"
          "implementation\nprocedure BetaShapeHelper;\nbegin\nend;\nend.\n");
    // notes.txt contains "Shape" but is not a Pascal unit, and the expected names leave it out.
    write(root / "notes.txt", "TNotAShape");

    TLanguageServer server;
    TMessages out;
    server.Handle(Request(1, "initialize",
                          {{"capabilities", json::object()},
                           {"workspaceFolders",
                            json::array({{{"uri", "file://" + root.string()}, {"name", "ws"}}})}}),
                  out);
    server.Handle(Notification("initialized", json::object()), out);
    out.clear();
    // The query "shape" is expected to match TAlphaShape and BetaShapeHelper but not Paint. The
    // token "scan" is the one progress must be reported on.
    server.Handle(Request(2, "workspace/symbol", {{"query", "shape"}, {"workDoneToken", "scan"}}),
                  out);
    ASSERT_FALSE(out.empty());
    // Progress notifications come before the answer, so the answer is the last message.
    const json& answer = out.back();
    ASSERT_EQ(answer["id"], 2);
    // Progress on the client's token, begun and ended before the answer.
    std::vector<std::string> kinds;
    for (const json& m : out)
        if (m.value("method", "") == "$/progress") {
            EXPECT_EQ(m["params"]["token"], "scan");
            kinds.push_back(m["params"]["value"]["kind"]);
        }
    // Progress is optional; only its order is checked, and only when some is sent.
    if (!kinds.empty()) {
        EXPECT_EQ(kinds.front(), "begin");
        EXPECT_EQ(kinds.back(), "end");
    }
    std::vector<std::string> names = Names(answer["result"]);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"BetaShapeHelper", "TAlphaShape"}));
    for (const json& s : answer["result"])
        if (s["name"] == "TAlphaShape") {
            EXPECT_EQ(s["location"]["uri"], "file://" + (root / "Alpha.pas").string());
            EXPECT_EQ(s["location"]["range"]["start"], (json{{"line", 3}, {"character", 2}}));
        }

    // A unit deleted on disk leaves the answers; one outside the folders is refused.
    fs::remove(root / "sub" / "Beta.pas");
    out.clear();
    // Type 3 reports Beta.pas as deleted inside the folder. Type 2 reports a change to a file
    // outside every folder, and that change must yield exactly one logMessage.
    server.Handle(
        Notification(
            "workspace/didChangeWatchedFiles",
            {{"changes",
              json::array({{{"uri", "file://" + (root / "sub" / "Beta.pas").string()}, {"type", 3}},
                           {{"uri", "file:///etc/Other.pas"}, {"type", 2}}})}}),
        out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]["method"], "window/logMessage");
    out.clear();
    server.Handle(Request(3, "workspace/symbol", {{"query", "shape"}}), out);
    // With Beta.pas gone, only TAlphaShape still matches.
    EXPECT_EQ(Names(out.back()["result"]), (std::vector<std::string>{"TAlphaShape"}));
    fs::remove_all(root);
}

TEST_F(BackgroundTest, RunServesAStreamThroughItsReaderThread) {
    const std::string uri = "file:///mem/Shapes.pas";
    // The stream mixes well-framed messages with a body "{x}" whose length of 3 is right but which
    // is no JSON. It must draw one parse error (-32700) while the session goes on to shutdown and
    // exit.
    std::istringstream in(
        test::Framed(Request(1, "initialize", {{"capabilities", json::object()}})) +
        test::Framed(Notification("initialized", json::object())) + test::Framed(Open(uri, kUnit)) +
        test::Framed(Insert(uri, 2, 5, 18, "Now")) + "Content-Length: 3\r\n\r\n{x}" +
        test::Framed(Notification(
            "wayfinder/cursorMoved",
            {{"textDocument", {{"uri", uri}}}, {"position", {{"line", 5}, {"character", 16}}}})) +
        test::Framed(
            Request(2, "textDocument/documentSymbol", {{"textDocument", {{"uri", uri}}}})) +
        test::Framed(Request(3, "shutdown", nullptr)) +
        test::Framed(Notification("exit", nullptr)));
    std::ostringstream written;
    TLanguageServer server;
    // Run returns 0 when shutdown is followed by exit.
    EXPECT_EQ(server.Run(in, written), 0);

    std::istringstream answers(written.str());
    std::string body;
    std::map<int, json> byId;
    int parseErrors = 0;
    while (ReadMessage(answers, body) == TReadResult::Message) {
        json m = json::parse(body);
        if (m.contains("id") && m["id"].is_number()) byId[m["id"].get<int>()] = m;
        if (m.contains("error") && m["error"]["code"] == -32700) ++parseErrors;
    }
    EXPECT_EQ(parseErrors, 1);
    ASSERT_TRUE(byId.count(2));
    EXPECT_EQ(Names(byId[2]["result"][0]["children"]), (std::vector<std::string>{"DrawNow"}));
    EXPECT_EQ(server.TopModule().TopUri(), uri);
    ASSERT_TRUE(server.Store().Host().TopBuffer());
    EXPECT_EQ(server.Store().Host().TopBuffer()->FileName(), "/mem/Shapes.pas");
    EXPECT_EQ(server.CurrentEntity().PathText(), "DrawNow>>TShape");
    EXPECT_EQ(server.CurrentEntity().QualifiedName(), "TShape.DrawNow");
}

} // namespace
} // namespace wf::lsp
