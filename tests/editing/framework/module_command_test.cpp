// Commands of several steps over the host's buffers, on a model parsed from the text.
#include "common/exceptions.h"
#include "editing/framework/module_editor.h"
#include "editing/sync/ide_edit_synchronizer.h"
#include "editing/views/ide_editor_interface.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "engine/model/module_item.h"
#include "host/workspace.h"
#include "ide/buffer_text.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

// The numbers in the comments are the model's zero-based lines. Area is declared on 8 and
// implemented on 17 to 20, and the expected numbers below start from these.
const char* kUnit = "unit Shapes;\r\n"                  // 0
                    "\r\n"                              // 1
                    "interface\r\n"                     // 2
                    "\r\n"                              // 3
                    "type\r\n"                          // 4
                    "  TShape = class\r\n"              // 5
                    "  public\r\n"                      // 6
                    "    procedure Draw;\r\n"           // 7
                    "    function Area: Double;\r\n"    // 8
                    "  end;\r\n"                        // 9
                    "\r\n"                              // 10
                    "implementation\r\n"                // 11
                    "\r\n"                              // 12
                    "procedure TShape.Draw;\r\n"        // 13
                    "begin\r\n"                         // 14
                    "end;\r\n"                          // 15
                    "\r\n"                              // 16
                    "function TShape.Area: Double;\r\n" // 17
                    "begin\r\n"                         // 18
                    "  Result := 0;\r\n"                // 19
                    "end;\r\n"                          // 20
                    "\r\n"                              // 21
                    "end.\r\n";                         // 22

struct CommandFixture : ::testing::Test {
    THostWorkspace ws;
    // This member is initialised from ws, so ws must stay declared above it. sync and view wrap
    // the same workspace.
    THostEditBuffer* buffer = ws.OpenText("/p/Shapes.pas", kUnit);
    TIDEEditSynchronizer sync{ws};
    TIDEEditorInterface view{ws};
    std::unique_ptr<TModuleItem> module;
    std::unique_ptr<TModuleEditor> editor;

    void SetUp() override {
        TDelphiModuleExplorer explorer;
        // The model is parsed from the same text the buffer holds, so their line numbers agree.
        explorer.Explore(nullptr, false, kUnit);
        module = explorer.TakeModule();
        // Registers a Pascal editor factory. TearDown removes it so that no later test finds it
        // registered.
        TModuleEditorRegistry::Register(
            lanPascal, [](TModuleItem* m, TEditSynchronizer& s, TEditorInterface* v) {
                return std::make_unique<TModuleEditor>(m, s, v);
            });
        editor = std::make_unique<TModuleEditor>(module.get(), sync, &view);
    }
    void TearDown() override { TModuleEditorRegistry::Unregister(lanPascal); }
    // Returns null when no declaration of that name and kind is found.
    TCodeItem* Find(const std::string& name, TCodeItemKind kind) {
        TCodeItem* item = nullptr;
        editor->FindDeclaration(name, kind, item);
        return item;
    }
    // A step: a declaration line in the class and an implementation at the end.
    void AddMethodSteps() {
        // Step one inserts below Area's declaration, which ends on 8, so the new line goes at 9.
        // It records 9 as a member line.
        editor->BeginEdit();
        editor->Scratch().Assign({"    procedure Resize;"});
        editor->InsertScratch(nullptr, Find("Area", ckMethod)->EndLine() + 1, true);
        editor->EditResult().AddMemberLine(9);
        editor->EndEdit();
        editor->BeginEdit();
        int line = Find("Area", ckMethodImpl)->EndLine() + 1;
        editor->Scratch().Assign({"", "procedure TShape.Resize;", "begin", "end;"});
        editor->InsertScratch(nullptr, line, true);
        editor->EditResult().SetCursorLine(line + 1);
        editor->EndEdit();
    }
};

TEST_F(CommandFixture, TwoStepsAreOneUndoableAction) {
    ASSERT_TRUE(Find("Area", ckMethodImpl));
    {
        // The command object around both steps makes them a single undoable action.
        TEditCommand command(*editor);
        AddMethodSteps();
    }
    std::string text = ReadBufferText(*buffer);
    EXPECT_NE(text.find("    function Area: Double;\r\n    procedure Resize;\r\n  end;"),
              std::string::npos);
    EXPECT_NE(text.find("  Result := 0;\r\nend;\r\n\r\nprocedure TShape.Resize;\r\nbegin\r\nend;"
                        "\r\n\r\nend."),
              std::string::npos);
    // The model followed both steps without a re-parse.
    EXPECT_EQ(Find("Area", ckMethodImpl)->LineNr(), 18);
    EXPECT_EQ(module->ImplLineNr(), 12);
    // The cursor was set in step two and is still there when the command ends.
    EXPECT_EQ(editor->EditResult().CursorLine(), 23);
    EXPECT_EQ(editor->EditResult().MemberLines(), std::vector<int>{9});

    ASSERT_TRUE(sync.CanUndoLastEdit());
    sync.UndoLastEdit();
    EXPECT_EQ(ReadBufferText(*buffer), kUnit);
}

TEST_F(CommandFixture, AFailedCommandIsClosedAndUndoneAsOne) {
    // A third step is opened and fails before EndEdit. Destroying TEditCommand during unwinding
    // must still close the open update.
    EXPECT_THROW(
        {
            TEditCommand command(*editor);
            AddMethodSteps();
            editor->BeginEdit();
            editor->DeleteLines(nullptr, 0, 2);
            throw EVlmToolsException("step three failed");
        },
        EVlmToolsException);
    // No update is left open after the exception.
    EXPECT_FALSE(sync.IsUpdating());
    EXPECT_NE(ReadBufferText(*buffer), kUnit) << "partial edits stay in the buffer";
    ASSERT_TRUE(sync.CanUndoLastEdit());
    // One undo removes every step of the failed command.
    sync.UndoLastEdit();
    EXPECT_EQ(ReadBufferText(*buffer), kUnit);
}

} // namespace
} // namespace wf
