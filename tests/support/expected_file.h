#pragma once
// Expected output kept in files below tests/data, compared whole. Run the tests with
// WF_UPDATE_EXPECTED=1 in the environment to write what they produced into those files instead
// (then read the change in the diff before committing it). The protocol transcripts take the same
// switch (transcript_file.h).
#include <gtest/gtest.h>
#include <string>

namespace wf::test {

// The full name of a file below tests/data.
std::string TestDataFile(const std::string& relative);

// True when updating was asked for.
bool UpdatingExpected();

// Success when `actual` is the text of tests/data/`relative`; otherwise the first line that
// differs and both texts. While updating, writes `actual` there and succeeds.
::testing::AssertionResult MatchesExpectedFile(const std::string& actual,
                                               const std::string& relative);

} // namespace wf::test
