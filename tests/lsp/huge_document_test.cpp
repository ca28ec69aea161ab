// A 20 MB document: opened, edited and asked about like any other, and the server goes on.
#include "lsp/language_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace wf::lsp {
namespace {

using nlohmann::json;
using TMessages = TLanguageServer::TMessages;

// The first message with that id, or nullptr; the pointer is valid only until out changes.
const json* Answer(const TMessages& out, int id) {
    for (const json& m : out)
        if (m.contains("id") && m["id"] == id) return &m;
    return nullptr;
}

// Adds the jsonrpc member that every message carries.
json Message(json m) {
    m["jsonrpc"] = "2.0";
    return m;
}

TEST(HugeDocument, IsServedAndTheServerGoesOn) {
    // 20 MB: many copies of a class with its methods.
    std::string unit = "unit Huge;\ninterface\ntype\n";
    std::string impl = "implementation\n";
    // Each round adds one class declaration and its method body, roughly 120 bytes between them,
    // until the two parts together reach 20 MiB. That takes well over 100000 classes.
    for (int i = 0; unit.size() + impl.size() < 20u * 1024 * 1024; ++i) {
        std::string n = std::to_string(i);
        unit += "  T" + n + " = class\n    procedure Run(const A: Integer);\n  end;\n";
        impl += "procedure T" + n + ".Run(const A: Integer);\nbegin\n  // work\nend;\n";
    }
    unit += impl + "end.\n";
    const std::string uri = "file:///mem/Huge.pas";
    TLanguageServer server;
    TMessages out;
    server.Handle(
        Message(
            {{"id", 1}, {"method", "initialize"}, {"params", {{"capabilities", json::object()}}}}),
        out);
    server.Handle(
        Message({{"method", "textDocument/didOpen"},
                 {"params",
                  {{"textDocument",
                    {{"uri", uri}, {"languageId", "pascal"}, {"version", 1}, {"text", unit}}}}}}),
        out);
    json at = {{"line", 3}, {"character", 0}};
    server.Handle(
        Message({{"method", "textDocument/didChange"},
                 {"params",
                  {{"textDocument", {{"uri", uri}, {"version", 2}}},
                   {"contentChanges", json::array({{{"range", {{"start", at}, {"end", at}}},
                                                    {"text", "  // typed\n"}}})}}}}),
        out);
    out.clear();
    server.Handle(Message({{"id", 2},
                           {"method", "textDocument/foldingRange"},
                           {"params", {{"textDocument", {{"uri", uri}}}}}}),
                  out);
    ASSERT_TRUE(Answer(out, 2));
    EXPECT_TRUE((*Answer(out, 2)).contains("result"));
    // Requiring more than 100000 ranges means the ranges must cover most of the classes, not a
    // cut-short part of the text.
    EXPECT_GT((*Answer(out, 2))["result"].size(), 100000u);
    // A result for shutdown after all this shows that the server still answers.
    server.Handle(Message({{"id", 3}, {"method", "shutdown"}}), out);
    EXPECT_TRUE(Answer(out, 3) && Answer(out, 3)->contains("result"));
}

} // namespace
} // namespace wf::lsp
