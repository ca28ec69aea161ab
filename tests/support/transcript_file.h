#pragma once
// Protocol transcripts below tests/data/lsp: the messages a client sends and the messages the
// server must answer with, step by step. An expected message lists only the fields that matter:
// objects match when every expected field matches, arrays must have the same length, "<any>"
// matches any value, {"<includes>": [...]} an array that holds a match for each listed element,
// and "<contains:TEXT>" a string that holds TEXT.
//
// With WF_UPDATE_EXPECTED=1 (see expected_file.h) the transcript test writes the server's
// messages back into the file instead of comparing them: a part of an expected message that still
// matches stays as written, patterns and left-out fields included; the rest is replaced by what
// the server sent. The client's messages are never changed.
#include <nlohmann/json.hpp>
#include <string>

namespace wf::test {

// Whether `actual` fits `expected`; else `where` is the path to the first difference.
bool MatchesExpected(const nlohmann::json& expected, const nlohmann::json& actual,
                     std::string& where);

// The expected messages of a step rewritten from the messages the server sent.
nlohmann::ordered_json UpdatedExpectation(const nlohmann::ordered_json& expected,
                                          const nlohmann::json& actual);

// A transcript as kept in its file: whatever fits in 100 columns on one line, anything longer
// broken into one member a line, so that a diff shows the field that changed.
std::string TranscriptText(const nlohmann::ordered_json& transcript);

} // namespace wf::test
