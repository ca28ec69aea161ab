// Protocol transcripts: each file under data/lsp holds the messages a client sends and the
// messages the server must answer with, step by step. The expected messages list only the
// fields that matter: objects match when every expected field matches, arrays must have the
// same length, and "<any>" matches any value.
#include "lsp/language_server.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace wf::lsp {
namespace {

using nlohmann::json;

bool Matches(const json& expected, const json& actual, std::string& where) {
    if (expected == "<any>") return true;
    if (expected.is_object()) {
        if (!actual.is_object()) return false;
        for (auto& [key, value] : expected.items()) {
            if (!actual.contains(key)) {
                where = "/" + key + " (missing)";
                return false;
            }
            if (!Matches(value, actual[key], where)) {
                where = "/" + key + where;
                return false;
            }
        }
        return true;
    }
    if (expected.is_array()) {
        if (!actual.is_array() || actual.size() != expected.size()) return false;
        for (size_t i = 0; i < expected.size(); ++i)
            if (!Matches(expected[i], actual[i], where)) {
                where = "/" + std::to_string(i) + where;
                return false;
            }
        return true;
    }
    return expected == actual;
}

std::vector<std::string> TranscriptNames() {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(WF_TEST_DATA_DIR "/lsp"))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Transcript : public testing::TestWithParam<std::string> {};

TEST_P(Transcript, ServerAnswersAsRecorded) {
    std::ifstream file(std::string(WF_TEST_DATA_DIR "/lsp/") + GetParam() + ".json");
    ASSERT_TRUE(file) << GetParam();
    const json transcript = json::parse(file);
    TLanguageServer server;
    int stepNumber = 0;
    for (const json& step : transcript.at("steps")) {
        ++stepNumber;
        SCOPED_TRACE("step " + std::to_string(stepNumber) + ": " + step.value("note", ""));
        TLanguageServer::TMessages out;
        if (step.contains("sendText")) {
            // Raw text goes through the parser the stdio loop uses.
            json parsed = json::parse(step["sendText"].get<std::string>(), nullptr, false);
            if (parsed.is_discarded())
                server.HandleUnreadable("message is not valid JSON", out);
            else
                server.Handle(parsed, out);
        } else if (step.at("send").is_array()) {
            server.HandleBatch(step["send"].get<TLanguageServer::TMessages>(), out);
        } else {
            server.Handle(step["send"], out);
        }
        if (!server.Exited()) server.Settle(out);
        const json& expected = step.at("expect");
        ASSERT_EQ(out.size(), expected.size()) << json(out).dump(1);
        for (size_t i = 0; i < out.size(); ++i) {
            std::string where;
            EXPECT_TRUE(Matches(expected[i], out[i], where))
                << "message " << i << " differs at " << where
                << "\nexpected: " << expected[i].dump() << "\nactual:   " << out[i].dump();
        }
    }
    if (transcript.contains("exitCode")) {
        EXPECT_TRUE(server.Exited());
        EXPECT_EQ(server.ExitCode(), transcript["exitCode"].get<int>());
    }
}

INSTANTIATE_TEST_SUITE_P(Lsp, Transcript, testing::ValuesIn(TranscriptNames()),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace wf::lsp
