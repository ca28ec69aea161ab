/*
 * Tests TMemoEditorInterface over a TTextControl: line ranges, cursor positions, block and line
 * selection, the word at the cursor, scrolling, the clipboard and the caret's screen point. A last
 * test covers TRichEditEditorInterface and focus. The fixture gives each test the same three-line
 * text, and Cursor() reads the view's cursor position, failing the test when the view reports
 * none.
 */
#include "editing/views/memo_editor_interface.h"
#include "editing/views/text_control.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

struct MemoFixture : ::testing::Test {
    TTextControl memo;
    TMemoEditorInterface view{memo};
    // Three lines, "first line", "second" and "third", with no break after the last.
    void SetUp() override { memo.SetText("first line\r\nsecond\r\nthird"); }
    std::pair<int, int> Cursor() {
        // The -1 start values would show through if GetCursorPos answered true without writing its
        // outputs.
        int line = -1, column = -1;
        EXPECT_TRUE(view.GetCursorPos(line, column));
        return {line, column};
    }
};

// Ranges are inclusive and clamped. A start past the last line gives an empty string, an end past
// the last line stops there, and a start after the end gives an empty string. The output is
// replaced, not appended to, so the "junk" is always gone.
TEST_F(MemoFixture, LineRangeIsClampedToTheText) {
    struct Case {
        int from, to;
        std::string text;
    } cases[] = {
        {5, 9, ""},
        {1, 9, "second\r\nthird\r\n"},
        {2, 1, ""},
        {0, 0, "first line\r\n"},
    };
    for (const auto& c : cases) {
        std::string text = "junk";
        view.GetLineRange(c.from, c.to, text);
        EXPECT_EQ(text, c.text) << c.from << ".." << c.to;
    }
}

TEST_F(MemoFixture, CursorPositionsAreClampedToTheirLine) {
    view.SetCursorPos(1, 3);
    EXPECT_EQ(Cursor(), std::make_pair(1, 3));
    EXPECT_EQ(memo.CaretPos(), 12 + 3) << "every line break counts two characters";
    view.SetCursorPos(1, 50);
    // "second" has 6 characters, so column 50 is clamped to 6, the end of the line.
    EXPECT_EQ(Cursor(), std::make_pair(1, 6));
    view.SetCursorPos(2, 5);
    EXPECT_EQ(Cursor(), std::make_pair(2, 5));
}

// The block is given with its later end first. GetSelection reads it back with its two halves
// swapped, so the earlier end comes first.
TEST_F(MemoFixture, SelectBlockSwapsAReversedBlock) {
    memo.SetText("l0\r\nl1\r\nl2\r\nl3\r\nl4\r\nl5\r\nl6\r\nl7\r\nl8");
    ASSERT_TRUE(view.SelectBlock(TEditorBlock{1, 7, 0, 3}));
    TEditorBlock block;
    ASSERT_TRUE(view.GetSelection(block));
    EXPECT_EQ(block, (TEditorBlock{0, 3, 1, 7}));
    // Moving the cursor collapses the selection, and an empty selection makes GetSelection answer
    // false.
    view.SetCursorPos(4, 1);
    EXPECT_FALSE(view.GetSelection(block)) << "an empty selection is no selection";
}

TEST_F(MemoFixture, SelectLinesCoversWholeLines) {
    view.SelectLines(0, 1);
    std::string text;
    view.GetSelectedTextOrWord(text);
    EXPECT_EQ(text, "first line\r\nsecond");
    view.SelectLines(2, 0); // from >= to: only the first line
    view.GetSelectedTextOrWord(text);
    EXPECT_EQ(text, "third");
}

// Columns here are 0-based offsets into "  Result := FCount + 1;". Column 2 is the "R", and column
// 8 is the space just after "Result", so a word is found both on it and right after its last
// character. Column 9 is on ":" and column 0 is on a leading space, and neither of them touches a
// word.
TEST_F(MemoFixture, SelectedTextOrTheWordAtTheCursor) {
    memo.SetText("  Result := FCount + 1;");
    struct Case {
        int column;
        std::string word;
    } cases[] = {{2, "Result"}, {5, "Result"}, {8, "Result"}, {12, "FCount"}, {9, ""}, {0, ""}};
    for (const auto& c : cases) {
        view.SetCursorPos(0, c.column);
        std::string text;
        view.GetSelectedTextOrWord(text);
        EXPECT_EQ(text, c.word) << "column " << c.column;
    }
}

TEST_F(MemoFixture, RevealCursorMakesTheCursorLineTheFourthVisible) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\r\n";
    memo.SetText(text);
    // The memo is scrolled away first, so the first reveal has to scroll back up to the top.
    memo.ScrollLines(40);
    view.SetCursorPos(1, 2);
    view.RevealCursor();
    EXPECT_EQ(memo.TopLine(), 0);
    EXPECT_EQ(Cursor(), std::make_pair(1, 2));
    view.SetCursorPos(60, 1);
    view.RevealCursor();
    EXPECT_EQ(memo.TopLine(), 57);
    EXPECT_EQ(Cursor(), std::make_pair(60, 1));
}

TEST_F(MemoFixture, ClipboardCutAndPaste) {
    // Cutting the block leaves " line", which shows the block covered the five characters "first".
    // Pasting at the end of "third" appends them and leaves the cursor after the pasted text, at
    // column 10.
    view.SelectBlock(TEditorBlock{0, 0, 5, 0});
    view.CutToClipboard();
    EXPECT_EQ(memo.Lines()[0], " line");
    view.SetCursorPos(2, 5);
    view.PasteFromClipboard();
    EXPECT_EQ(memo.Lines()[2], "thirdfirst");
    EXPECT_EQ(Cursor(), std::make_pair(2, 10));
}

TEST_F(MemoFixture, CaretScreenPointIsBelowTheCaretInsideTheClient) {
    TTextControlMetrics& m = memo.Metrics();
    m.ScreenLeft = 100;
    m.ScreenTop = 200;
    view.SetCursorPos(1, 2);
    TScreenPoint p;
    ASSERT_TRUE(view.GetCaretScreenPos(p));
    EXPECT_EQ(p, (TScreenPoint{100 + 2 * m.CharWidth + 2,
                               200 + (m.FontHeight + m.ExternalLeading) * 2 + 1}));
    m.ClientWidth = 10; // a caret right of the client area is pulled back to its edge
    view.SetCursorPos(0, 10);
    ASSERT_TRUE(view.GetCaretScreenPos(p));
    // With ClientWidth 10, X is held at ScreenLeft + 10, which is 110.
    EXPECT_EQ(p.X, 110);
}

// The rich view hands out the control's own line list, not a copy, and FocusEditor gives the
// control focus. A control that cannot take focus stays unfocused even after ActivateEditor.
TEST(RichEditEditorInterface, LinesComeFromTheRichControl) {
    TRichTextControl rich;
    rich.SetText("a\r\nb");
    TRichEditEditorInterface view(rich);
    EXPECT_EQ(&view.Lines(), &rich.Lines());
    view.FocusEditor();
    EXPECT_TRUE(view.HasFocus());
    TTextControl locked;
    locked.SetCanFocus(false);
    TMemoEditorInterface lockedView(locked);
    lockedView.ActivateEditor();
    EXPECT_FALSE(lockedView.HasFocus());
}

} // namespace
} // namespace wf
