// The real program on pipes: a client's session written to `wayfinder lsp`, its answers read
// back through the framing a client uses.
#include "lsp/message_framing.h"
#include "support/lsp_framing.h"
#include "support/temp_folder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>

namespace wf::lsp {
namespace {

using nlohmann::json;
using test::Framed;

// The whole session is written as one byte stream before any answer is read. The unframed-looking
// "{oops}" body sits in the middle, so answers to ids 2 and 3 show that the server keeps reading
// after a message it cannot parse.
TEST(ServerProcess, ServesAScriptedSessionOverPipes) {
    const std::string unit = "unit U;\ninterface\ntype\n  TFoo = class\n    procedure Bar;\n"
                             "  end;\nimplementation\nprocedure TFoo.Bar;\nbegin\nend;\nend.\n";
    std::string session =
        Framed(
            {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", json::object()}}) +
        Framed({{"jsonrpc", "2.0"}, {"method", "initialized"}, {"params", json::object()}}) +
        "Content-Length: 6\r\n\r\n{oops}" +
        Framed({{"jsonrpc", "2.0"},
                {"method", "textDocument/didOpen"},
                {"params",
                 {{"textDocument",
                   {{"uri", "file:///u.pas"},
                    {"languageId", "pascal"},
                    {"version", 1},
                    {"text", unit}}}}}}) +
        Framed({{"jsonrpc", "2.0"},
                {"id", 2},
                {"method", "textDocument/definition"},
                {"params",
                 {{"textDocument", {{"uri", "file:///u.pas"}}},
                  {"position", {{"line", 4}, {"character", 15}}}}}}) +
        Framed({{"jsonrpc", "2.0"}, {"id", 3}, {"method", "shutdown"}}) +
        Framed({{"jsonrpc", "2.0"}, {"method", "exit"}});

    // A home folder of its own keeps this run away from the user's real settings, and the damaged
    // registry file is placed inside it.
    test::TTempFolder folder("lsp-session");
    const std::string outPath = folder.File("session.out");
    // The user's settings file is damaged: they hear so in the editor, with where it is kept.
    const std::string registry = folder.File("home/config/wayfinder/registry-current-user.ini");
    std::filesystem::create_directories(std::filesystem::path(registry).parent_path());
    test::WriteFile(registry, "\x01garbage");
    // A settings folder of its own, also when the test runs outside ctest.
    std::string command =
        "WAYFINDER_HOME=" + folder.File("home") + " " + WF_WAYFINDER_BIN + " lsp > " + outPath;
    // popen in "w" mode feeds the test's writes to the server's stdin. The shell redirect sends
    // stdout to a file, so answers are read only after the process has ended.
    FILE* pipe = ::popen(command.c_str(), "w");
    ASSERT_NE(pipe, nullptr);
    ASSERT_EQ(std::fwrite(session.data(), 1, session.size(), pipe), session.size());
    // pclose closes the server's stdin and waits for it to exit. Status 0 is expected because
    // shutdown came before exit.
    int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::ifstream answers(outPath, std::ios::binary);
    std::map<int, json> byId;
    bool parseError = false;
    std::string body, settingsMessage;
    // ReadMessage undoes the same Content-Length framing a client reads. Replies are keyed by
    // numeric id, while the parse-error reply and the showMessage notification are recognised by
    // their content instead.
    while (ReadMessage(answers, body) == TReadResult::Message) {
        json m = json::parse(body);
        if (m.contains("id") && m["id"].is_number()) byId[m["id"].get<int>()] = m;
        // -32700 is the JSON-RPC parse error code, here answering the "{oops}" body.
        if (m.contains("error") && m["error"]["code"] == -32700) parseError = true;
        if (m.value("method", "") == "window/showMessage" &&
            m["params"]["message"].get<std::string>().find("cannot be used") != std::string::npos)
            settingsMessage = m["params"]["message"];
    }
    EXPECT_TRUE(parseError);
    // The message must name where the damaged file is kept, the registry path plus ".bad", and the
    // next check confirms its bytes were moved there unchanged.
    EXPECT_NE(settingsMessage.find(registry + ".bad when settings are saved"), std::string::npos)
        << settingsMessage;
    EXPECT_EQ(test::ReadFile(registry + ".bad"), "\x01garbage");
    ASSERT_TRUE(byId.count(1) && byId.count(2) && byId.count(3));
    // The initialize request asks for no encoding, and "utf-16" is what the server reports back.
    EXPECT_EQ(byId[1]["result"]["capabilities"]["positionEncoding"], "utf-16");
    // From the declaration of Bar to its implementation on line 7.
    ASSERT_EQ(byId[2]["result"].size(), 1u);
    EXPECT_EQ(byId[2]["result"][0]["range"]["start"]["line"], 7);
    // Per the protocol, shutdown answers with a null result.
    EXPECT_TRUE(byId[3]["result"].is_null());
}

// Only initialize and exit are sent, with no shutdown in between, and the process must end with
// status 1 rather than 0.
TEST(ServerProcess, ExitWithoutShutdownFails) {
    std::string session =
        Framed(
            {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", json::object()}}) +
        Framed({{"jsonrpc", "2.0"}, {"method", "exit"}});
    test::TTempFolder folder("lsp-exit");
    std::string command =
        "WAYFINDER_HOME=" + folder.File("home") + " " + WF_WAYFINDER_BIN + " lsp > /dev/null";
    FILE* pipe = ::popen(command.c_str(), "w");
    ASSERT_NE(pipe, nullptr);
    std::fwrite(session.data(), 1, session.size(), pipe);
    int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

} // namespace
} // namespace wf::lsp
