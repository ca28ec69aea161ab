// Protocol transcripts: each file under data/lsp holds the messages a client sends and the
// messages the server must answer with, step by step (the matching rules and the update mode
// WF_UPDATE_EXPECTED=1 are described in support/transcript_file.h).
//
// A transcript with "settings" runs the server over a settings folder of its own, seeded with
// the registry values listed there ({"key": {"name": "value"}}) and the "files" (paths below
// the folder); a step {"restart": true} starts
// a new server over the same folder, and "expectRegistry" checks the values saved in it.
#include "host/file_registry.h"
#include "host/host_platform.h"
#include "lsp/language_server.h"
#include "lsp/user_message_relay.h"
#include "support/expected_file.h"
#include "support/temp_folder.h"
#include "support/transcript_file.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace wf::lsp {
namespace {

using nlohmann::json;

std::vector<std::string> TranscriptNames() {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(WF_TEST_DATA_DIR "/lsp"))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Transcript : public testing::TestWithParam<std::string> {};

TEST_P(Transcript, ServerAnswersAsRecorded) {
    const std::string path = test::TestDataFile("lsp/" + GetParam() + ".json");
    const std::string text = test::ReadFile(path);
    const json transcript = json::parse(text);
    // What the update mode writes back: the file's own order of fields.
    nlohmann::ordered_json source = nlohmann::ordered_json::parse(text);
    const bool updating = test::UpdatingExpected();
    test::TTempFolder home{"lsp-transcript"};
    const THostFolders folders = THostFolders::UnderHome(home.Path());
    std::unique_ptr<THostPlatform> platform;
    std::unique_ptr<TUserMessageRelay> relay;
    auto newServer = [&] {
        if (!transcript.contains("settings")) return std::make_unique<TLanguageServer>();
        // Wired as `wayfinder lsp` wires it: settings messages reach the client.
        relay = std::make_unique<TUserMessageRelay>();
        platform = std::make_unique<THostPlatform>(
            folders, [r = relay.get()](const std::string& text) { r->Show(text); });
        auto server = std::make_unique<TLanguageServer>(platform.get());
        relay->Attach(*server);
        return server;
    };
    if (transcript.contains("settings")) {
        TFileRegistry registry(folders.CurrentUserRegistryFile(),
                               folders.LocalMachineRegistryFile());
        for (auto& [key, values] : transcript["settings"].items())
            for (auto& [name, value] : values.items())
                registry.WriteValue(TRegistryRoot::rrCurrentUser, key, name,
                                    value.get<std::string>());
        std::string error;
        ASSERT_TRUE(registry.Flush(error)) << error;
        const json files = transcript.value("files", json::object());
        for (auto& [name, text] : files.items())
            test::WriteFile(home.File(name), text.get<std::string>());
    }
    std::unique_ptr<TLanguageServer> running = newServer();
    int stepNumber = 0;
    for (const json& step : transcript.at("steps")) {
        ++stepNumber;
        SCOPED_TRACE("step " + std::to_string(stepNumber) + ": " + step.value("note", ""));
        if (step.value("restart", false)) {
            running = newServer();
            continue;
        }
        if (step.contains("expectRegistry")) {
            TFileRegistry registry(folders.CurrentUserRegistryFile(),
                                   folders.LocalMachineRegistryFile());
            for (auto& [key, values] : step["expectRegistry"].items())
                for (auto& [name, value] : values.items())
                    EXPECT_EQ(registry.ReadValue(TRegistryRoot::rrCurrentUser, key, name),
                              value.get<std::string>())
                        << key << " " << name;
            continue;
        }
        TLanguageServer& server = *running;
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
        if (updating) {
            auto& expect = source["steps"][stepNumber - 1]["expect"];
            expect = test::UpdatedExpectation(expect, out);
            continue;
        }
        const json& expected = step.at("expect");
        ASSERT_EQ(out.size(), expected.size()) << json(out).dump(1);
        for (size_t i = 0; i < out.size(); ++i) {
            std::string where;
            EXPECT_TRUE(test::MatchesExpected(expected[i], out[i], where))
                << "message " << i << " differs at " << where
                << "\nexpected: " << expected[i].dump() << "\nactual:   " << out[i].dump();
        }
    }
    if (updating) test::WriteFile(path, test::TranscriptText(source));
    if (transcript.contains("exitCode")) {
        EXPECT_TRUE(running->Exited());
        EXPECT_EQ(running->ExitCode(), transcript["exitCode"].get<int>());
    }
}

INSTANTIATE_TEST_SUITE_P(Lsp, Transcript, testing::ValuesIn(TranscriptNames()),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace wf::lsp
