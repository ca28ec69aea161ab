/*
 * Checks the compiler-style line that Diagnostic builds from a file name and a message: the
 * position is written as far as it is known, and the level becomes error, warning or note.
 */
#include "diagnostics.h"

#include <gtest/gtest.h>

namespace wf::cli {
namespace {

TEST(Diagnostics, CompilerStyleLinesWithWhatThePositionKnows) {
    struct Case {
        TMessageDetails message;
        const char* expected;
    };
    // A zero column drops only the column, and a zero line drops the whole position.
    const Case cases[] = {
        {{"Invalid token in line 3 col 7", 3, 7, msError, ""}, "U.pas:3:7: error: Invalid token"},
        {{"Unsorted class in line 9 col 1", 9, 1, msWarning, ""},
         "U.pas:9:1: warning: Unsorted class"},
        {{"A hint", 2, 0, msHint, ""}, "U.pas:2: note: A hint"},
        // The repeated position is dropped only when it is the message's own.
        {{"Expected end in line 4 col 2", 5, 1, msError, ""},
         "U.pas:5:1: error: Expected end in line 4 col 2"},
        {{"No place", 0, 0, msError, ""}, "U.pas: error: No place"},
    };
    for (const Case& c : cases) EXPECT_EQ(Diagnostic("U.pas", c.message), c.expected);
}

} // namespace
} // namespace wf::cli
