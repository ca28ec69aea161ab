/*
 * Compares a test's whole output with a file below the test data folder, or rewrites that file
 * instead when WF_UPDATE_EXPECTED is 1. MatchesExpectedFile resolves the name through TestDataFile
 * and checks the switch before reading anything. On a mismatch it reports the first differing
 * line, found by FirstDifference, followed by the full actual text.
 */
#include "support/expected_file.h"

#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace wf::test {

std::string TestDataFile(const std::string& relative) {
    return std::string(WF_TEST_DATA_DIR) + "/" + relative;
}

bool UpdatingExpected() {
    const char* value = std::getenv("WF_UPDATE_EXPECTED");
    // Only the exact value "1" turns updating on; "yes", "true" or an empty value leave it off.
    return value && std::string(value) == "1";
}

namespace {

// "line N: expected ... / actual ...", for the first line where the texts part.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream e(expected), a(actual);
    std::string el, al;
    for (int line = 1;; ++line) {
        const bool moreE = bool(std::getline(e, el)), moreA = bool(std::getline(a, al));
        // Both streams ran out on the same line, so every line matched; "a\nb" against "a\nb\n"
        // ends up here.
        if (!moreE && !moreA) return "the texts differ only in their last line end";
        if (!moreE || !moreA || el != al)
            return "first difference in line " + std::to_string(line) +
                   ":\n  expected: " + (moreE ? el : "(end of text)") +
                   "\n  actual:   " + (moreA ? al : "(end of text)");
    }
}

} // namespace

::testing::AssertionResult MatchesExpectedFile(const std::string& actual,
                                               const std::string& relative) {
    const std::string path = TestDataFile(relative);
    if (UpdatingExpected()) {
        WriteFile(path, actual);
        return ::testing::AssertionSuccess();
    }
    std::error_code ec;
    // The error_code overload keeps a missing or unreadable path from throwing; any failure reads
    // as a missing file.
    if (!std::filesystem::is_regular_file(path, ec))
        return ::testing::AssertionFailure()
               << path << " does not exist; run with WF_UPDATE_EXPECTED=1 to write it. Actual:\n"
               << actual;
    const std::string expected = ReadFile(path);
    if (expected == actual) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "output differs from " << path << " (WF_UPDATE_EXPECTED=1 rewrites it)\n"
           << FirstDifference(expected, actual) << "\nactual output:\n"
           << actual;
}

} // namespace wf::test
