/*
 * Tests TStringsSynchronizer, which wraps edits to a TStringList in nested BeginUpdate/EndUpdate
 * levels, and TStringsEditorInterface, a read-mostly view over the same list. Each test builds a
 * list, edits it inside a bracket and checks the resulting lines, the handler calls or the view's
 * answers.
 */
#include "common/exceptions.h"
#include "editing/framework/string_list.h"
#include "editing/sync/edit_synchronizer.h"
#include "editing/views/editor_interface.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

// Going by the recorded values, the synchronizer's handler runs at each EndUpdate that closes an
// open level: it sees IsUpdating true at the inner close and false at the outer one. The list's
// own change handler runs once, and only when the outermost level closes, so all the nesting
// shares one list bracket.
TEST(StringsSynchronizer, NestedBracketsCallTheHandlerAtTheOutermostLevelOnly) {
    TStringList list({"a"});
    int listChanges = 0;
    list.SetOnChange([&] { ++listChanges; });
    TStringsSynchronizer sync(list);
    std::vector<bool> seen; // IsUpdating at each call of the handler
    sync.SetOnChange([&](TStringsSynchronizer& s) { seen.push_back(s.IsUpdating()); });

    // BeginUpdate returns the list it brackets, so the first call can also be used to reach the
    // list.
    EXPECT_EQ(&sync.BeginUpdate(), &list);
    sync.BeginUpdate();
    sync.InsertText(0, 2, "x");
    sync.EndUpdate();
    EXPECT_TRUE(sync.IsUpdating());
    EXPECT_EQ(seen, std::vector<bool>{true});
    EXPECT_EQ(listChanges, 0) << "the list's own bracket is still open";
    sync.EndUpdate();
    EXPECT_FALSE(sync.IsUpdating());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(listChanges, 1);

    // Closing an idle synchronizer does nothing.
    sync.EndUpdate();
    // With no level open, neither EndUpdate nor ResetUpdate calls the handler, and the list's
    // UpdateCount stays at 0.
    sync.ResetUpdate();
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(list.UpdateCount(), 0);
}

// ResetUpdate closes all three open levels at once and leaves the list's count at 0, and the
// handler has run twice by then. Opening one more level and then leaving the scope makes the
// destructor reset it, which brings the count from 2 to 4.
TEST(StringsSynchronizer, ResetClosesEveryLevelAndTheDestructorResets) {
    TStringList list;
    int calls = 0;
    {
        TStringsSynchronizer sync(list);
        sync.SetOnChange([&](TStringsSynchronizer&) { ++calls; });
        sync.BeginUpdate();
        sync.BeginUpdate();
        sync.BeginUpdate();
        sync.ResetUpdate();
        EXPECT_FALSE(sync.IsUpdating());
        EXPECT_EQ(list.UpdateCount(), 0);
        EXPECT_EQ(calls, 2);
        // This level is left open so that the end of the scope runs the destructor with an open
        // bracket.
        sync.BeginUpdate();
    }
    EXPECT_EQ(calls, 4) << "the destructor closes the open bracket";
    EXPECT_EQ(list.UpdateCount(), 0);
}

TEST(StringsSynchronizer, InsertLinesKeepsTheBlockInOrder) {
    TStringList list({"0", "1", "2", "3"});
    TStringsSynchronizer sync(list);
    sync.BeginUpdate();
    sync.InsertLines(2, {"a", "b", "c"});
    sync.DeleteLines(0, 1);
    sync.EndUpdate();
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"1", "a", "b", "c", "2", "3"}));
}

// Column 3 in "abcdef" gives "abXcdef", so the text goes in after the second character. Columns 1
// and 0 both insert at the start, and a column past the line's end appends to that line.
TEST(StringsSynchronizer, InsertTextColumnRules) {
    struct Case {
        std::vector<std::string> before;
        int line, column;
        std::vector<std::string> after;
    } cases[] = {
        {{"abcdef"}, 0, 3, {"abXcdef"}},
        {{"ab"}, 0, 3, {"abX"}},
        {{"ab"}, 0, 1, {"Xab"}},
        {{"ab"}, 0, 0, {"Xab"}},
        {{"ab"}, 1, 1, {"ab", "X"}}, // a line equal to the count
                                     // appends
        {{"ab"}, 7, 1, {"ab", "X"}}, // so does any line past the end
        {{"ab"}, -1, 1, {"ab"}},     // a negative line does nothing
        {{"äöü"}, 0, 2, {"äXöü"}},   // columns count characters, not bytes
    };
    // Each case gets its own list and synchronizer, so no case sees another's edits.
    for (const auto& c : cases) {
        TStringList list(c.before);
        TStringsSynchronizer sync(list);
        sync.BeginUpdate();
        sync.InsertText(c.line, c.column, "X");
        sync.EndUpdate();
        EXPECT_EQ(list.Lines(), c.after)
            << c.before[0] << " line " << c.line << " col " << c.column;
    }
}

// SetText splits on both CRLF and a bare LF, and a final break adds no empty last line. With no
// undo record, CanUndoLastEdit answers false and UndoLastEdit throws EAbort.
TEST(StringsSynchronizer, SetTextAndUndoWithoutRecord) {
    TStringList list({"old"});
    TStringsSynchronizer sync(list);
    sync.BeginUpdate();
    sync.SetText("one\r\ntwo\nthree\r\n");
    sync.EndUpdate();
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_FALSE(sync.CanUndoLastEdit());
    EXPECT_THROW(sync.UndoLastEdit(), EAbort);
    EXPECT_TRUE(sync.ReservedQuery());
}

TEST(StringsEditorInterface, TextAndLineRangesEndEveryLineWithCrLf) {
    TStringList list({"a", "b", "c"});
    TStringsEditorInterface view(list);
    std::string text;
    view.GetText(text);
    EXPECT_EQ(text, "a\r\nb\r\nc\r\n");
    view.GetLineRange(1, 2, text);
    EXPECT_EQ(text, "b\r\nc\r\n");
    int line = 0, column = 0;
    EXPECT_FALSE(view.GetCursorPos(line, column));
    TEditorBlock block;
    EXPECT_FALSE(view.GetSelection(block));
    EXPECT_FALSE(view.SelectBlock(block));
}

} // namespace
} // namespace wf
