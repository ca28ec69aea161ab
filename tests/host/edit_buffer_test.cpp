/*
 * Tests the headless host's edit buffers: chunked readers, undoable writers, ranged replacement,
 * undo, and views. All offsets are byte offsets into UTF-8 text. Writers copy, delete and insert
 * forward through the original text, and the changes of one writer become one undo step when it is
 * committed or destroyed. Calls that go backwards, land inside a multibyte character or come from
 * a writer whose text is out of date throw EVlmToolsException and leave the buffer unchanged.
 */
#include "common/exceptions.h"
#include "host/workspace.h"
#include "ide/buffer_text.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

// Three-byte and two-byte characters, so chunk ends fall inside UTF-8 sequences.
std::string LongNonAsciiText() {
    std::string text;
    // Lines are added until the text is more than three chunks plus 100 bytes long, so at least
    // three chunk boundaries fall within it.
    for (int i = 0; text.size() < 3 * size_t(kEditReaderChunkSize) + 100; ++i)
        text += "Zeile " + std::to_string(i) + ": Grüße → 東京\r\n";
    return text;
}

TEST(HostEditReader, ChunksCoverTheTextByteForByte) {
    THostWorkspace ws;
    std::string text = LongNonAsciiText();
    THostEditBuffer* buffer = ws.OpenText("/p/Unit1.pas", text);
    EXPECT_EQ(ReadBufferText(*buffer), text);

    auto reader = buffer->CreateReader();
    std::vector<char> chunk(kEditReaderChunkSize);
    ASSERT_EQ(reader->GetText(0, chunk.data(), kEditReaderChunkSize), kEditReaderChunkSize);
    int64_t tail = static_cast<int64_t>(text.size()) - 7;
    // Reading 7 bytes before the end returns only those 7, and a read starting at the end returns
    // 0.
    ASSERT_EQ(reader->GetText(tail, chunk.data(), kEditReaderChunkSize), 7);
    EXPECT_EQ(std::string(chunk.data(), 7), text.substr(static_cast<size_t>(tail)));
    EXPECT_EQ(reader->GetText(static_cast<int64_t>(text.size()), chunk.data(), 10), 0);
}

TEST(HostEditWriter, EditsAtByteOffsetsOfNonAsciiText) {
    THostWorkspace ws;
    // "Grüße" is 7 bytes: ü and ß take two each.
    const std::string text = "Grüße Welt\r\nZweite\r\n";
    THostEditBuffer* buffer = ws.OpenText("/p/U.pas", text);
    {
        auto w = buffer->CreateUndoableWriter();
        w->CopyTo(7); // after "Grüße"
        w->Insert(", schöne");
        // Offsets refer to the original text: " Welt\r\n" is 7 bytes, so the writer copies up to 7
        // + 7 = 14, and "Zweite\r\n" (8 bytes) is deleted up to 22.
        w->CopyTo(14);   // " Welt\r\n"
        w->DeleteTo(22); // "Zweite\r\n"
        w->CopyTo(kEditWriterEnd);
    }
    EXPECT_EQ(buffer->Text(), "Grüße, schöne Welt\r\n");
    EXPECT_TRUE(buffer->IsModified());
}

TEST(HostEditWriter, UndoRestoresOneWritersChanges) {
    THostWorkspace ws;
    const std::string text = "ä1\nb2\nc3\n";
    THostEditBuffer* buffer = ws.OpenText("/p/U.pas", text);
    {
        auto w = buffer->CreateUndoableWriter();
        // "ä1\n" is 4 bytes, so offset 4 is the start of "b2".
        w->CopyTo(4);   // "ä1\n"
        w->DeleteTo(7); // "b2\n"
        w->Insert("neu\n");
        w->Insert("x\n");
        // The writer is already at 7 after the delete, so this copy moves nothing, and ∑ is
        // inserted before "c3".
        w->CopyTo(7);
        w->Insert("∑");
    }
    {
        auto w = buffer->CreateUndoableWriter();
        w->Insert("// top\n");
    }
    EXPECT_EQ(buffer->Text(), "// top\nä1\nneu\nx\n∑c3\n");
    EXPECT_EQ(buffer->UndoCount(), 2);
    EXPECT_TRUE(buffer->Undo());
    EXPECT_EQ(buffer->Text(), "ä1\nneu\nx\n∑c3\n");
    EXPECT_TRUE(buffer->Undo());
    EXPECT_EQ(buffer->Text(), text);
    EXPECT_FALSE(buffer->Undo());
}

TEST(HostEditBuffer, ReplaceRangeIsOneUndoableChangeInPlace) {
    THostWorkspace ws;
    const std::string text = "Grüße\nWelt\n";
    THostEditBuffer* buffer = ws.OpenText("/p/U.pas", text);
    // "Grüße\n" is 8 bytes, so bytes 8 to 12 are "Welt".
    buffer->ReplaceRange(8, 4, "Erde"); // "Welt"
    buffer->ReplaceRange(100, 5, "!");  // beyond the end: appended
    EXPECT_EQ(buffer->Text(), "Grüße\nErde\n!");
    EXPECT_TRUE(buffer->IsModified());
    // Inside the two bytes of "ü": refused, nothing changes.
    EXPECT_THROW(buffer->ReplaceRange(3, 1, "u"), EVlmToolsException);
    // The refused replacement added no undo step, so there are still only two.
    EXPECT_EQ(buffer->UndoCount(), 2);
    EXPECT_TRUE(buffer->Undo());
    EXPECT_TRUE(buffer->Undo());
    EXPECT_EQ(buffer->Text(), text);
}

TEST(HostEditWriter, BrokenCallsRaiseAndChangeNothing) {
    THostWorkspace ws;
    const std::string text = "aé b";
    THostEditBuffer* buffer = ws.OpenText("/p/U.pas", text);
    {
        auto w = buffer->CreateUndoableWriter();
        w->CopyTo(3);
        w->Insert("X");
        // Copying back to 1 after reaching 3 throws, and the writer's earlier copy and insert are
        // dropped with it.
        EXPECT_THROW(w->CopyTo(1), EVlmToolsException);
    }
    {
        auto w = buffer->CreateUndoableWriter();
        // Offset 2 is the second byte of "é", which starts at 1.
        EXPECT_THROW(w->DeleteTo(2), EVlmToolsException); // inside "é"
    }
    EXPECT_EQ(buffer->Text(), text);
    EXPECT_EQ(buffer->UndoCount(), 0);
    EXPECT_FALSE(buffer->IsModified());
}

TEST(HostEditWriter, AWriterOverStaleTextIsRefused) {
    THostWorkspace ws;
    THostEditBuffer* buffer = ws.OpenText("/p/U.pas", "abc");
    auto first = buffer->CreateUndoableWriter();
    first->Insert("1");
    {
        auto second = buffer->CreateUndoableWriter();
        second->Insert("2");
    }
    // The second writer committed first, so the first writer's text is out of date. Its commit
    // throws, and only "2" lands in the text.
    EXPECT_THROW(first->Commit(), EVlmToolsException);
    EXPECT_EQ(buffer->Text(), "2abc");
}

TEST(HostEditView, KeepsCursorSelectionAndTopLine) {
    THostWorkspace ws;
    THostEditBuffer* buffer = ws.OpenText("/p/U.pas", "x\ny\n");
    IEditView* view = buffer->TopView();
    ASSERT_NE(view, nullptr);
    view->SetCursorPos({1, 0});
    view->SetSelection({{0, 0}, {1, 1}});
    // A negative top line is clamped to 0.
    view->SetTopLine(-3);
    EXPECT_EQ(ws.TopView()->CursorPos(), (TCharPos{1, 0}));
    EXPECT_FALSE(view->Selection().IsEmpty());
    EXPECT_EQ(view->TopLine(), 0);
}

} // namespace
} // namespace wf
