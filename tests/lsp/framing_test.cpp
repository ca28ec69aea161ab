// The stdio loop on a stream: framing faults answer with an error and the session goes on.
#include "lsp/language_server.h"
#include "lsp/message_framing.h"
#include "support/lsp_framing.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace wf::lsp {
namespace {

using nlohmann::json;
using test::Framed;

// Reads framed messages until ReadMessage reports anything other than a message, and parses each
// body.
std::vector<json> Answers(const std::string& output) {
    std::istringstream in(output);
    std::vector<json> answers;
    std::string body;
    while (ReadMessage(in, body) == TReadResult::Message) answers.push_back(json::parse(body));
    return answers;
}

TEST(Framing, BadHeadersAndBodiesAreAnsweredAndTheSessionGoesOn) {
    // Trace: a header without a length, a length that is no number, and a body that is no JSON
    // each draw ecParseError, while the stray "\r\n" draws nothing. The shutdown after exit is
    // never read, so only ids 1 and 2 get results.
    const std::string input =
        Framed(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})") +
        "Content-Type: application/json\r\n\r\n" + // no length
        "content-length: 12abc\r\n\r\n" +          // a length that is no number
        "Content-Length: 7\r\n\r\n{\"id\":}" +     // a body that is no JSON
        "\r\n" + Framed(R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})") +
        Framed(R"({"jsonrpc":"2.0","method":"exit"})") +
        Framed(R"({"jsonrpc":"2.0","id":3,"method":"shutdown"})"); // after exit: never read
    std::istringstream in(input);
    std::ostringstream out;
    TLanguageServer server;
    EXPECT_EQ(server.Run(in, out), 0);

    std::vector<json> answers = Answers(out.str());
    std::vector<int> parseErrors;
    std::vector<int> ids;
    for (const json& a : answers) {
        if (a.contains("error")) parseErrors.push_back(a["error"]["code"].get<int>());
        if (a.contains("result")) ids.push_back(a["id"].get<int>());
    }
    EXPECT_EQ(parseErrors, (std::vector<int>{ecParseError, ecParseError, ecParseError}));
    EXPECT_EQ(ids, (std::vector<int>{1, 2}));
}

TEST(Framing, ATruncatedStreamEndsTheSessionWithoutShutdown) {
    // The header promises 100 bytes but the stream ends after 10. Run returns 1, and only
    // initialize's answer is written.
    std::istringstream in(Framed(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})") +
                          "Content-Length: 100\r\n\r\n{\"jsonrpc\"");
    std::ostringstream out;
    TLanguageServer server;
    EXPECT_EQ(server.Run(in, out), 1);
    EXPECT_EQ(Answers(out.str()).size(), 1u);
}

} // namespace
} // namespace wf::lsp
