/*
 * Tests the synchronizer that carries editing commands' line edits into a host workspace buffer,
 * plus the editor view interface over that buffer's top view. Edits happen inside a
 * BeginUpdate/EndUpdate bracket, which hands out a line list that is only valid until EndUpdate.
 * The tests cover brackets that refuse to open, how line breaks are kept or chosen in mixed texts,
 * and that block replacement gives the same result as the base class's edit-by-edit version. They
 * also cover how the single recorded undo step is kept or dropped. The fixture opens a new buffer
 * per case, each under its own file name.
 */
#include "common/exceptions.h"
#include "editing/sync/ide_edit_synchronizer.h"
#include "editing/views/ide_editor_interface.h"
#include "host/workspace.h"
#include "ide/buffer_text.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

// Open repoints buffer at each newly opened file, while sync and view are bound to the workspace
// rather than to one buffer.
struct HostFixture : ::testing::Test {
    THostWorkspace ws;
    THostEditBuffer* buffer = nullptr;
    TIDEEditSynchronizer sync{ws};
    TIDEEditorInterface view{ws};
    void Open(const std::string& text, const std::string& name = "/p/Unit1.pas") {
        buffer = ws.OpenText(name, text);
    }
    std::string Text() { return ReadBufferText(*buffer); }
};

TEST_F(HostFixture, EditsLandInTheBufferAndTheLineList) {
    Open("unit A;\r\ninterface\r\nimplementation\r\nend.\r\n");
    TStringList& lines = sync.BeginUpdate();
    EXPECT_EQ(lines.Count(), 4);
    sync.InsertLines(2, {"type", "  T = Integer;"});
    sync.DeleteLines(0, 1);
    sync.InsertText(0, 9, " { x }");
    EXPECT_EQ(sync.GetLines().Lines(),
              (std::vector<std::string>{"interface { x }", "type", "  T = Integer;",
                                        "implementation", "end."}));
    sync.EndUpdate();
    EXPECT_EQ(Text(), "interface { x }\r\ntype\r\n  T = Integer;\r\nimplementation\r\nend.\r\n");
    EXPECT_EQ(sync.GetLines().Count(), 0) << "the list is only valid inside the bracket";
}

// Replacing blocks in one write must leave what the same edits made one at a time, bottom up,
// leave: at the top (whose line break the new lines copy), in the middle, at the end of a text
// without a final line break, and past its end.
TEST_F(HostFixture, BlocksReplacedAtOnceMatchTheEditsOneByOne) {
    const std::vector<std::string> texts = {"a\nb\r\nc\r\nd\r\ne", "a\r\nb\nc\nd\ne\n"};
    const std::vector<std::vector<TLineBlock>> cases = {
        {{0, 1, {"x", "y"}}, {2, 0, {"z"}}, {3, 2, {}}},
        {{0, 0, {"top"}}, {1, 1, {"b1", "b2"}}, {4, 1, {"last"}}},
        {{2, 3, {"tail"}}},
        {{1, 1, {"b"}}, {7, 0, {"far"}}},
    };
    int n = 0;
    for (const std::string& text : texts)
        for (const auto& blocks : cases) {
            // Each case opens two copies under names ending in a and b, so the reference result
            // and the checked result come from separate buffers.
            const std::string name = "/p/Unit" + std::to_string(++n);
            Open(text, name + "a.pas");
            sync.BeginUpdate();
            // Qualifying with TEditSynchronizer calls the base version, whose text after EndUpdate
            // is the expected result for the override on the second copy.
            sync.TEditSynchronizer::ReplaceBlocks(blocks);
            const std::vector<std::string> lines = sync.GetLines().Lines();
            sync.EndUpdate();
            const std::string expected = Text();
            Open(text, name + "b.pas");
            sync.BeginUpdate();
            sync.ReplaceBlocks(blocks);
            EXPECT_EQ(sync.GetLines().Lines(), lines);
            sync.EndUpdate();
            EXPECT_EQ(Text(), expected) << text;
        }
}

TEST_F(HostFixture, AReadOnlyBufferIsEditedOnlyWhenTheUserAgrees) {
    Open("a\r\n");
    buffer->SetReadOnly(true);
    EXPECT_THROW(sync.BeginUpdate(), EAbort) << "no one to ask: the command ends quietly";
    std::vector<std::string> asked;
    bool answer = false;
    sync.SetConfirm([&](const std::string& q) {
        asked.push_back(q);
        return answer;
    });
    // Declining leaves the buffer read-only and aborts the command.
    EXPECT_THROW(sync.BeginUpdate(), EAbort);
    EXPECT_TRUE(buffer->IsReadOnly());
    EXPECT_EQ(asked.back(), "Edit buffer is marked read only. Set to read/write to allow editing?");
    answer = true;
    // Once the answer is yes, the read-only flag is cleared and the edit goes ahead.
    sync.BeginUpdate();
    sync.InsertLines(1, {"b"});
    sync.EndUpdate();
    EXPECT_FALSE(buffer->IsReadOnly());
    EXPECT_EQ(Text(), "a\r\nb\r\n");
    // Forced steps do not ask.
    buffer->SetReadOnly(true);
    asked.clear();
    // BeginUpdate(true) opens a forced bracket. It leaves the flag set, as the failing save below
    // shows.
    sync.BeginUpdate(true);
    sync.EndUpdate();
    EXPECT_TRUE(asked.empty());
    // The host does not save a read-only buffer over its file.
    std::string error;
    EXPECT_FALSE(ws.Save("/p/Unit1.pas", &error));
    EXPECT_EQ(error, "/p/Unit1.pas is read-only");
}

TEST_F(HostFixture, InsertedLinesUseTheBuffersLineBreaks) {
    Open("a\nb\n");
    sync.BeginUpdate();
    sync.InsertLines(1, {"x"});
    sync.EndUpdate();
    // The new line ends in LF like the buffer's other lines, not in CR LF.
    EXPECT_EQ(Text(), "a\nx\nb\n");
}

// Sorting rewrites blocks of lines: in a file whose lines end in different ways (a lone CR
// among CR LF), a moved line keeps its own break and a new one ends as the line above it.
TEST_F(HostFixture, MovedLinesKeepTheirOwnBreaksInMixedTexts) {
    const std::string text = "unit\r\nb\rc\r\na\n end\r\n";
    struct Case {
        const char* name;
        bool oneByOne;
    } cases[] = {{"blocks at once", false}, {"edit by edit", true}};
    int n = 0;
    for (const Case& c : cases) {
        Open(text, "/p/Mixed" + std::to_string(++n) + ".pas");
        sync.BeginUpdate();
        // Lines b, c, a become a, b, c, new. Each moved line keeps its old break (LF, CR, CR LF),
        // and new takes the CR LF of c above it. The x inserted after " end" also gets CR LF.
        const std::vector<TLineBlock> blocks = {{1, 3, {"a", "b", "c", "new"}}};
        if (c.oneByOne)
            sync.TEditSynchronizer::ReplaceBlocks(blocks);
        else
            sync.ReplaceBlocks(blocks);
        sync.InsertLines(6, {"x"});
        sync.EndUpdate();
        EXPECT_EQ(Text(), "unit\r\na\nb\rc\r\nnew\r\n end\r\nx\r\n") << c.name;
    }
    // Lines that move together keep their breaks although their texts repeat.
    Open("b\rbegin\ra\nbegin\nend.", "/p/Mixed4.pas");
    sync.BeginUpdate();
    // The two begin lines are told apart by the line they move with, so the begin after a keeps LF
    // and the begin after b keeps CR.
    sync.ReplaceBlocks({{0, 4, {"a", "begin", "b", "begin"}}});
    sync.EndUpdate();
    EXPECT_EQ(Text(), "a\nbegin\nb\rbegin\rend.");
    // Lines taken out in one bracket and put back in another end as the text usually does.
    Open("a\rb\r\n", "/p/Mixed3.pas");
    sync.BeginUpdate();
    sync.DeleteLines(0, 1);
    sync.EndUpdate();
    sync.BeginUpdate();
    sync.InsertLines(1, {"a"});
    sync.EndUpdate();
    // The lone CR that a had is not remembered across brackets, so the reinserted a ends in CR LF.
    EXPECT_EQ(Text(), "b\r\na\r\n");
}

TEST_F(HostFixture, InsertingPastTheEndFirstCompletesTheLastLine) {
    Open("a\r\nb");
    sync.BeginUpdate();
    // The unterminated b first gets a CR LF, so c becomes the third line, and the buffer shows
    // this before EndUpdate.
    sync.InsertLines(2, {"c"});
    EXPECT_EQ(Text(), "a\r\nb\r\nc\r\n");
    // Index 9 lies beyond the three lines, so the insert throws instead of padding the text.
    EXPECT_THROW(sync.InsertLines(9, {"far"}), EVlmToolsException);
    sync.EndUpdate();
}

TEST_F(HostFixture, InsertTextReplacesAVisibleSelection) {
    Open("procedure Foo;\r\nbegin\r\nend;\r\n");
    IEditView* v = buffer->TopView();
    v->SetSelection(TEditBlock{TCharPos{0, 10}, TCharPos{0, 13}});
    v->SetCursorPos(TCharPos{0, 13});
    sync.BeginUpdate();
    sync.InsertText(2, 0, "Bar");
    EXPECT_EQ(sync.GetLines()[0], "procedure Bar;");
    sync.EndUpdate();
    EXPECT_EQ(Text(), "procedure Bar;\r\nbegin\r\nend;\r\n");
    EXPECT_EQ(v->CursorPos(), (TCharPos{0, 16}));
}

TEST_F(HostFixture, UndoRestoresTextAndViewOfTheWholeNestedAction) {
    Open("l0\r\nl1\r\nl2\r\n");
    IEditView* v = buffer->TopView();
    v->SetCursorPos(TCharPos{1, 1});
    v->SetTopLine(1);
    sync.BeginUpdate();
    sync.DeleteLines(0, 1);
    sync.BeginUpdate(); // a step with its own bracket
    sync.InsertLines(1, {"new"});
    sync.EndUpdate();
    EXPECT_THROW(sync.UndoLastEdit(), EAbort) << "no undo while the bracket is open";
    sync.SetText("replaced\r\n");
    sync.EndUpdate();
    EXPECT_EQ(Text(), "replaced\r\n");
    v->SetCursorPos(TCharPos{0, 0});
    v->SetTopLine(0);
    ASSERT_TRUE(sync.CanUndoLastEdit());
    // One undo step covers the outer bracket, the nested one and the SetText. It restores the text
    // and the cursor and top line saved when the outer bracket opened.
    sync.UndoLastEdit();
    EXPECT_EQ(Text(), "l0\r\nl1\r\nl2\r\n");
    EXPECT_EQ(v->CursorPos(), (TCharPos{1, 1}));
    EXPECT_EQ(v->TopLine(), 1);
    // Only one step is kept, so after undoing it nothing remains.
    EXPECT_FALSE(sync.CanUndoLastEdit());
    EXPECT_THROW(sync.UndoLastEdit(), EAbort);
}

TEST_F(HostFixture, UndoIsGoneOnceSomethingElseChangesTheModule) {
    Open("a\r\n");
    sync.BeginUpdate();
    sync.InsertLines(0, {"b"});
    sync.EndUpdate();
    ASSERT_TRUE(sync.CanUndoLastEdit());
    auto w = buffer->CreateUndoableWriter(); // the developer types
    w->Insert("x");
    w->Commit();
    // A change made outside the synchronizer drops its undo step, and the typed x stays in the
    // text.
    EXPECT_FALSE(sync.CanUndoLastEdit());
    EXPECT_THROW(sync.UndoLastEdit(), EAbort);
    EXPECT_EQ(Text(), "xb\r\na\r\n");
}

TEST_F(HostFixture, UndoOnlyInTheRecordedFileAndNotAfterClosing) {
    Open("a\r\n");
    sync.BeginUpdate();
    sync.InsertLines(0, {"b"});
    sync.EndUpdate();
    ws.OpenText("/p/Other.pas", "other\r\n"); // now in front
    // Undo works only while the recorded file is in front, and closing that file drops the step.
    EXPECT_THROW(sync.UndoLastEdit(), EAbort);
    EXPECT_TRUE(ws.Close("/p/Unit1.pas"));
    EXPECT_FALSE(sync.CanUndoLastEdit());
}

TEST_F(HostFixture, BracketsThatCannotOpenLeaveTheSynchronizerIdle) {
    EXPECT_THROW(sync.BeginUpdate(), EAbort) << "no buffer";
    EXPECT_FALSE(sync.IsUpdating());
    Open("text", "/p/readme.txt");
    EXPECT_THROW(sync.BeginUpdate(), EAbort) << "not a language the system edits";
    EXPECT_FALSE(sync.IsUpdating());
    // The second argument opens a text-only bracket, which accepts the non-Pascal file, and its
    // list holds the single line.
    EXPECT_EQ(sync.BeginUpdate(false, true).Count(), 1) << "text-only commands may edit it";
    sync.EndUpdate();
    // The length of 8 keeps the embedded NUL inside the string instead of ending it there.
    Open(std::string("a\r\nb\0c\r\n", 8));
    try {
        sync.BeginUpdate();
        FAIL();
    } catch (const EVlmToolsException& e) {
        EXPECT_STREQ(e.what(), "Qor cannot edit source.\rDelphi Editor Buffer contains bad #0 "
                               "character in line 2 : 4.");
    }
    EXPECT_FALSE(sync.IsUpdating());
}

TEST_F(HostFixture, ForcedBracketsRecordNoUndo) {
    Open("a\r\n");
    // The first argument forces the bracket, and forced brackets record no undo step.
    sync.BeginUpdate(true, false);
    sync.InsertLines(0, {"b"});
    sync.EndUpdate();
    EXPECT_FALSE(sync.CanUndoLastEdit());
}

TEST_F(HostFixture, ViewInterfaceOverTheTopView) {
    Open("  Result := FCount;\r\nend;\r\n");
    // Column 13 falls inside FCount, so with nothing selected the word under the cursor is
    // returned.
    view.SetCursorPos(0, 13);
    std::string text;
    view.GetSelectedTextOrWord(text);
    EXPECT_EQ(text, "FCount");
    ASSERT_TRUE(view.SelectBlock(TEditorBlock{2, 0, 8, 0}));
    view.GetSelectedTextOrWord(text);
    EXPECT_EQ(text, "Result");
    view.CutToClipboard();
    EXPECT_EQ(ws.Clipboard()->Text(), "Result");
    view.SetCursorPos(1, 3);
    // Pasting at column 3, the end of "end", gives "endResult;" and leaves the cursor after the
    // pasted text at column 9.
    view.PasteFromClipboard();
    EXPECT_EQ(Text(), "   := FCount;\r\nendResult;\r\n");
    int line = 0, column = 0;
    ASSERT_TRUE(view.GetCursorPos(line, column));
    EXPECT_EQ(std::make_pair(line, column), std::make_pair(1, 9));
    view.GetLineRange(1, 5, text);
    EXPECT_EQ(text, "endResult;\r\n");
    view.GetFileName(text);
    EXPECT_EQ(text, "/p/Unit1.pas");
    view.SetCursorPos(1, 10);
    // "endResult;" is 10 characters long, so column 10 lies after its last character.
    EXPECT_TRUE(view.IsCursorPastLineEnd());
}

} // namespace
} // namespace wf
