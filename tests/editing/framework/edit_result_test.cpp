#include "common/exceptions.h"
#include "editing/framework/designer_interface.h"
#include "editing/framework/edit_result.h"
#include "engine/model/member_items.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"
#include "engine/model/type_items.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

// A module with a class on lines 2..8 holding a field on line 4 and a method on line 6.
struct ResultFixture : ::testing::Test {
    TModuleItem module;
    TClassItem* cls = nullptr;
    TCodeItem* field = nullptr;
    TCodeItem* method = nullptr;
    void SetUp() override {
        module.SetLineNr(0);
        module.SetEnd(20, 4);
        cls = TCodeItem::Create<TClassItem>(&module);
        Place(cls, 2, 8);
        field = TCodeItem::Create<TFieldItem>(cls);
        Place(field, 4, 4);
        method = TCodeItem::Create<TMethodItem>(cls);
        Place(method, 6, 6);
    }
    // Gives the item a start column of 3, a header ending at column 10 of its first line, and an
    // end at column 10 of its last line.
    static void Place(TCodeItem* item, int line, int end) {
        item->SetLineNr(line);
        item->SetItemStartPos(3);
        item->SetHeaderEnd(line, 10);
        item->SetEnd(end, 10);
    }
};

TEST_F(ResultFixture, FirstCallOfACommandWins) {
    TEditResult r(&module);
    r.SetCursorLine(10);
    r.SetCursorLine(12);
    r.SetSelection(1, 2, 3);
    r.SetSelection(4, 5, 6);
    // Only the first cursor and selection calls count; the later calls change nothing.
    EXPECT_EQ(r.CursorLine(), 10);
    EXPECT_EQ(r.SelStartLine(), 1);
    EXPECT_EQ(r.SelEndLine(), 2);
    EXPECT_EQ(r.SelColumn(), 3);
    r.MarkMembersChanged();
    // MarkMembersChanged sets erMemberLines as well as its own flag.
    EXPECT_TRUE(r.Has(erMemberLines) && r.Has(erMembersChanged));
    r.SetResultObject(std::make_unique<TEditResultObject>());
    // Reset returns flags, lines and the result object to 0, -1 and null.
    r.Reset();
    EXPECT_EQ(r.Flags(), 0);
    EXPECT_EQ(r.CursorLine(), -1);
    EXPECT_EQ(r.SelStartLine(), -1);
    EXPECT_EQ(r.FirstMemberLine(), -1);
    EXPECT_EQ(r.ResultObject(), nullptr);
    r.SetCursorLine(3);
    EXPECT_EQ(r.CursorLine(), 3) << "a reset starts a new command";
    r.MarkCursorSet();
    EXPECT_TRUE(r.Has(erCursorSetByCommand));
}

TEST_F(ResultFixture, RecordedLinesFollowInsertionsAndDeletions) {
    TEditResult r(&module);
    r.SetCursorLine(10);
    r.SetSelection(9, 15, 0);
    r.AddMemberLine(10);
    r.AddMemberLine(3);
    // Two lines are inserted at 10. The cursor and member line at 10 move to 12 and the selection
    // end moves from 15 to 17, while 9 and 3 above the insertion stay.
    r.LinesInserted(10, 2);
    EXPECT_EQ(r.CursorLine(), 12) << "a line equal to the insertion line moves";
    EXPECT_EQ(r.SelStartLine(), 9);
    EXPECT_EQ(r.SelEndLine(), 17);
    EXPECT_EQ(r.MemberLines(), (std::vector<int>{12, 3}));
    r.LinesDeleted(10, 2);
    EXPECT_EQ(r.CursorLine(), 10);
    EXPECT_EQ(r.SelEndLine(), 15);
    // A second delete at 10 lowers 15 to 13, while the cursor at 10 falls inside the block and is
    // left there.
    r.LinesDeleted(10, 2);
    EXPECT_EQ(r.SelEndLine(), 13);
    EXPECT_EQ(r.CursorLine(), 10) << "a line inside the deleted block stays at the deletion";
    EXPECT_EQ(r.SelStartLine(), 9);
}

TEST_F(ResultFixture, UnsetPositionsNeverMove) {
    TEditResult r(&module);
    // -1 marks an unset line, which both inserts and deletes leave as it is.
    r.LinesInserted(0, 5);
    r.LinesDeleted(0, 5);
    EXPECT_EQ(r.CursorLine(), -1);
    EXPECT_EQ(r.SelStartLine(), -1);
    EXPECT_EQ(r.SelEndLine(), -1);
}

TEST_F(ResultFixture, MembersAreResolvedFromTheLines) {
    // Built without a module; Members and CursorItem find their items through the model function
    // set next.
    TEditResult r;
    r.SetModelFunc([&] { return &module; });
    r.AddMemberLine(6);
    r.AddMemberLine(4);
    r.AddMemberLine(30); // no item there
    EXPECT_EQ(r.Members(), (std::vector<TCodeItem*>{method, field}));
    EXPECT_EQ(r.GetMembers(1), field);
    EXPECT_EQ(r.CursorItem(), nullptr);
    r.SetCursorLine(2);
    EXPECT_EQ(r.CursorItem(), cls);
}

TEST(EventInfoList, UnnamedHandlersAndAppending) {
    TEventInfoList a, b;
    a.Add("Button1", "OnClick", "Button1Click");
    a.Add("Timer1", "OnTimer", "");
    // An empty handler name is stored as "[nil]".
    EXPECT_EQ(a[1].MethodName, "[nil]");
    b.Add("Form", "OnCreate", "FormCreate");
    b.AppendFrom(a);
    ASSERT_EQ(b.Count(), 3);
    EXPECT_EQ(b[1].ComponentName, "Button1");
    EXPECT_EQ(b[2].EventName, "OnTimer");
    // Appending a list to itself doubles it, from 2 entries to 4.
    a.AppendFrom(a);
    EXPECT_EQ(a.Count(), 4);
}

TEST(DesignerInterface, BaseAnswersNothingAndRefusesToHide) {
    TDesignerInterface designer;
    EXPECT_EQ(designer.FirstEventBoundComponent(), "");
    EXPECT_FALSE(designer.RenameMethod("A", "B"));
    // The base class throws for hiding rather than ignoring the request.
    try {
        designer.HideComponents({"Button1"});
        FAIL();
    } catch (const EVlmToolsException& e) {
        EXPECT_STREQ(e.what(), "Hiding components unsupported in this designer");
    }
    // Only the name list is overridden; FirstEventBoundComponent takes the first name it returns.
    struct TwoComponents : TDesignerInterface {
        void GetEventBoundComponents(std::vector<std::string>& names) const override {
            names = {"Edit1", "Button1"};
        }
    } two;
    EXPECT_EQ(two.FirstEventBoundComponent(), "Edit1");
}

} // namespace
} // namespace wf
