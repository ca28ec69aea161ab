/*
 * Tests THostWorkspace, which opens, edits, saves and closes source files and sends IDE-style
 * notifications to IDE, editor and module listeners. The recorder classes write each notification
 * into one shared TLog, so a test can compare the full order across all three kinds at once. Other
 * tests cover module lookup, project options with variable expansion, and host services such as
 * key bindings, clipboard, shell and actions. The last tests cover how a file's encoding is
 * detected on open and kept on save.
 */
#include "common/text_loading.h"
#include "host/workspace.h"
#include "ide/buffer_text.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace wf {
namespace {

using test::TTempFolder;

// Writes every notification it hears into one shared log.
struct TLog {
    // One entry per notification in firing order, prefixed ide:, editor: or module: to show which
    // recorder heard it.
    std::vector<std::string> lines;
};

class TIdeRecorder : public IIdeNotifier {
public:
    // cancelKindFor names a file whose closing this recorder vetoes; an empty string vetoes
    // nothing.
    explicit TIdeRecorder(TLog& log, std::string cancelKindFor = {})
        : log_(log), cancelFor_(std::move(cancelKindFor)) {}
    void FileNotification(TFileNotification kind, const std::string& fileName,
                          bool& cancel) override {
        // The kind is logged as its number, so expected lines read 0, 1 and 2 rather than names.
        log_.lines.push_back("ide:file " + std::to_string(kind) + " " + fileName);
        // Only fnFileClosing is vetoed; other notifications for the same file pass.
        if (!cancelFor_.empty() && fileName == cancelFor_ && kind == fnFileClosing) cancel = true;
    }

private:
    TLog& log_;
    std::string cancelFor_;
};

class TEditorRecorder : public IEditorNotifier {
public:
    explicit TEditorRecorder(TLog& log) : log_(log) {}
    void Modified() override { log_.lines.push_back("editor:modified"); }
    void BeforeSave() override { log_.lines.push_back("editor:before-save"); }
    void AfterSave() override { log_.lines.push_back("editor:after-save"); }
    void Destroyed() override { log_.lines.push_back("editor:destroyed"); }
    void ViewActivated(IEditView&) override { log_.lines.push_back("editor:view-activated"); }
    void ViewNotification(IEditView&, TViewOperation op) override {
        log_.lines.push_back("editor:view " + std::to_string(op));
    }

private:
    TLog& log_;
};

class TModuleRecorder : public IModuleNotifier {
public:
    explicit TModuleRecorder(TLog& log) : log_(log) {}
    void Modified() override { log_.lines.push_back("module:modified"); }
    void BeforeSave() override { log_.lines.push_back("module:before-save"); }
    void AfterSave() override { log_.lines.push_back("module:after-save"); }
    void Destroyed() override { log_.lines.push_back("module:destroyed"); }
    // Returns true so an overwrite is allowed; the first test's expected log has no
    // check-overwrite line, so its SaveAs never asks.
    bool CheckOverwrite() override {
        log_.lines.push_back("module:check-overwrite");
        return true;
    }
    void ModuleRenamed(const std::string& o, const std::string& n) override {
        log_.lines.push_back("module:renamed " + o + " -> " + n);
    }

private:
    TLog& log_;
};

// Expected order: two file notifications from Open, then editor before module on the edit, then
// the view added and activated. SaveAs renames the module before the save pair, in which the
// module's before and after wrap the editor's. Close gives file 2 under the new name, then editor
// and module destruction.
TEST(HostWorkspace, FiresNotificationsInTheOrderAnIdeDoes) {
    TTempFolder dir;
    std::string unit = dir.File("Unit1.pas"), renamed = dir.File("Main.pas");
    test::WriteFile(unit, "unit Unit1;\r\n");
    THostWorkspace ws;
    TLog log;
    int ideIndex = ws.AddNotifier(std::make_shared<TIdeRecorder>(log));
    EXPECT_GE(ideIndex, 0);

    THostEditBuffer* buffer = ws.Open(unit);
    ASSERT_NE(buffer, nullptr);
    EXPECT_GE(buffer->AddNotifier(std::make_shared<TEditorRecorder>(log)), 0);
    EXPECT_GE(buffer->Module()->AddNotifier(std::make_shared<TModuleRecorder>(log)), 0);

    { buffer->CreateUndoableWriter()->Insert("// x\r\n"); }
    ws.ActivateView(buffer->AddView());
    ASSERT_TRUE(ws.SaveAs(unit, renamed));
    ASSERT_TRUE(ws.Close(renamed));

    std::vector<std::string> expected{
        "ide:file 0 " + unit,
        "ide:file 1 " + unit,
        "editor:modified",
        "module:modified",
        "editor:view 0",
        "editor:view-activated",
        "module:renamed " + unit + " -> " + renamed,
        "module:before-save",
        "editor:before-save",
        "editor:after-save",
        "module:after-save",
        "ide:file 2 " + renamed,
        "editor:destroyed",
        "module:destroyed",
    };
    EXPECT_EQ(log.lines, expected);
    // The file on disk holds the inserted line before the original one, under the new name.
    EXPECT_EQ(test::ReadFile(renamed), "// x\r\nunit Unit1;\r\n");
}

TEST(HostWorkspace, ClosingCanBeCancelledAndRemovedNotifiersStaySilent) {
    THostWorkspace ws;
    TLog log;
    int index = ws.AddNotifier(std::make_shared<TIdeRecorder>(log, "/p/A.pas"));
    ws.OpenText("/p/A.pas", "");
    // The recorder vetoes closing /p/A.pas, so Close returns false and the buffer stays open.
    EXPECT_FALSE(ws.Close("/p/A.pas"));
    EXPECT_NE(ws.FindBuffer("/p/A.pas"), nullptr);
    // Removed by the index AddNotifier returned; the next close then goes through and logs
    // nothing.
    ws.RemoveNotifier(index);
    log.lines.clear();
    EXPECT_TRUE(ws.Close("/p/A.pas"));
    EXPECT_TRUE(log.lines.empty());
}

TEST(HostWorkspace, FindsModulesAndTheirSourceEditors) {
    THostWorkspace ws;
    ws.OpenText("/p/Project1.dpr", "program Project1;");
    ws.OpenText("/p/Unit1.pas", "unit Unit1;");
    IModuleServices* modules = ws.ModuleServices();
    EXPECT_EQ(modules->ModuleCount(), 2);
    // FindModule matches file names regardless of case.
    EXPECT_EQ(modules->FindModule("/P/UNIT1.PAS"), modules->Module(1));
    EXPECT_EQ(modules->FindModule("/p/Other.pas"), nullptr);
    // The last file opened is the current module.
    EXPECT_EQ(modules->CurrentModule(), modules->Module(1));
    IEditBuffer* source = SourceEditorOf(*modules->Module(1));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(ReadBufferText(*source), "unit Unit1;");
    // A project's own file is not a ".pas" or ".cs" source editor.
    EXPECT_EQ(SourceEditorOf(*modules->Module(0)), nullptr);
    // The .dpr opened first is the active project.
    EXPECT_EQ(modules->ActiveProject(), modules->Module(0));
}

TEST(HostWorkspace, ProjectOptionsAndSearchPathExpansion) {
    THostWorkspace ws;
    ws.OpenText("/p/App.dpr", "program App;");
    auto* project = static_cast<THostModule*>(ws.ModuleServices()->ActiveProject());
    ASSERT_NE(project, nullptr);
    // Mixes a host variable, an environment variable and an unknown one; only the first two are
    // expanded, and backslashes are left as written.
    project->Options().SearchPath = "$(BDS)\\lib;$(WF_TEST_LIB_ROOT)/x;$(Unknown)";
    project->Options().Defines = "DEBUG;WF";
    ws.SetVariable("BDS", "/opt/studio");
    ::setenv("WF_TEST_LIB_ROOT", "/srv/libs", 1);
    // Option names are matched regardless of case.
    std::string path = *project->ProjectOption("dcc_unitsearchpath");
    EXPECT_EQ(ws.IdeServices()->ExpandVariables(path), "/opt/studio\\lib;/srv/libs/x;$(Unknown)");
    EXPECT_EQ(project->ProjectOption("DCC_Define"), "DEBUG;WF");
    EXPECT_EQ(project->ProjectOption("Nonsense"), std::nullopt);
    EXPECT_EQ(ws.IdeServices()->EnvironmentOption("fontsize"), "10");
    EXPECT_EQ(ws.IdeServices()->EnvironmentOption("Nonsense"), std::nullopt);
    ::unsetenv("WF_TEST_LIB_ROOT");
}

TEST(HostWorkspace, ServicesOfTheHost) {
    THostWorkspace ws;
    struct TExpert : IExpert {
        std::string IDString() const override { return "Vellum.Rook"; }
        std::string Name() const override { return "Rook"; }
    };
    EXPECT_GE(ws.WizardServices()->AddWizard(std::make_shared<TExpert>()), 0);

    struct TBinding : IKeyboardBinding {
        int* hits;
        explicit TBinding(int* h) : hits(h) {}
        std::string Name() const override { return "Rook keys"; }
        void BindKeyboard(IKeyBindingRegistrar& r) override {
            r.AddKeyBinding("Ctrl+Shift+E", [this] { ++*hits; });
        }
    };
    int hits = 0;
    int binding = ws.KeyboardServices()->AddKeyboardBinding(std::make_shared<TBinding>(&hits));
    // The key is pressed in lower case, so bindings match key names regardless of case.
    EXPECT_TRUE(ws.PressKey("ctrl+shift+e"));
    ws.KeyboardServices()->RemoveKeyboardBinding(binding);
    // Once removed the binding no longer fires, so hits stays at the single press.
    EXPECT_FALSE(ws.PressKey("Ctrl+Shift+E"));
    EXPECT_EQ(hits, 1);

    IClipboard* clip = ws.Clipboard();
    clip->SetData("Wayfinder.CodeItems", "payload");
    EXPECT_TRUE(clip->HasFormat("Wayfinder.CodeItems"));
    // Custom-format data leaves the plain text empty, and setting plain text drops the custom
    // format.
    EXPECT_EQ(clip->Text(), "");
    clip->SetText("plain");
    EXPECT_FALSE(clip->HasFormat("Wayfinder.CodeItems"));

    // With no shell handler set, OpenDocument fails; after one is set it gets the path and its
    // result.
    EXPECT_FALSE(ws.Shell()->OpenDocument("/tmp/report.html"));
    std::string opened;
    ws.SetShellHandler([&](const std::string& p) {
        opened = p;
        return true;
    });
    EXPECT_TRUE(ws.Shell()->OpenDocument("/tmp/report.html"));
    EXPECT_EQ(opened, "/tmp/report.html");

    ws.MenuServices()->ActionList().Add(std::make_shared<THostAction>("FileSaveCommand", "Save"));
    // Actions are found by name regardless of case.
    EXPECT_NE(ws.MenuServices()->ActionList().FindAction("filesavecommand"), nullptr);
}

TEST(HostWorkspace, OpensEncodedFilesAndReportsMissingOnes) {
    TTempFolder dir;
    std::string legacy = dir.File("Legacy.pas");
    // Opening decodes the file into the buffer, and saving unchanged text must write the same
    // bytes back.
    test::WriteFile(legacy, "// Gr\xFC\xDF"
                            "e\r\n"); // Windows-1252
    THostWorkspace ws;
    THostEditBuffer* buffer = ws.Open(legacy);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->Text(), "// Grüße\r\n");
    ASSERT_TRUE(ws.Save(legacy));
    EXPECT_EQ(test::ReadFile(legacy), "// Gr\xFC\xDF"
                                      "e\r\n");

    std::string error;
    // A missing file gives nullptr and fills the error with the file's name.
    EXPECT_EQ(ws.Open(dir.File("Missing.pas"), &error), nullptr);
    EXPECT_NE(error.find("Missing.pas"), std::string::npos);

    test::WriteFile(legacy, "changed");
    // ReloadFile replaces the buffer text from disk as an undoable step, so one Undo brings back
    // the text from before the reload.
    EXPECT_TRUE(ws.ActionServices()->ReloadFile(legacy));
    EXPECT_EQ(buffer->Text(), "changed");
    EXPECT_TRUE(buffer->Undo());
    EXPECT_EQ(buffer->Text(), "// Grüße\r\n");
}

TEST(HostWorkspace, SavesEditsInTheEncodingTheFileWasReadIn) {
    struct Case {
        std::string before, after;
    };
    // Cases in order: Windows-1252 without a mark, UTF-8 with a mark, UTF-8 without one, and
    // UTF-16 with a byte-order mark. The explicit lengths 12 and 24 keep the embedded zero bytes
    // that a C string would cut off.
    const Case cases[] = {
        {"// \xC4\r\n", "// \xC4\r\n// \x80\r\n"}, // Windows-1252, no mark
        {"\xEF\xBB\xBF// \xC3\x84\r\n", "\xEF\xBB\xBF// \xC3\x84\r\n// \xE2\x82\xAC\r\n"},
        {"// \xC3\x84\r\n", "// \xC3\x84\r\n// \xE2\x82\xAC\r\n"},
        {std::string("\xFF\xFE/\0 \0\xC4\0\r\0\n\0", 12),
         std::string("\xFF\xFE/\0 \0\xC4\0\r\0\n\0/\0/\0 \0\xAC\x20\r\0\n\0", 24)},
    };
    for (const Case& c : cases) {
        TTempFolder dir;
        std::string file = dir.File("U.pas");
        test::WriteFile(file, c.before);
        THostWorkspace ws;
        THostEditBuffer* buffer = ws.Open(file);
        ASSERT_NE(buffer, nullptr);
        // The appended line is given as UTF-8, the form the buffer text uses, so Save must convert
        // it back into the file's own encoding and mark.
        buffer->ReplaceText(buffer->Text() + "// \xE2\x82\xAC\r\n");
        std::string error;
        ASSERT_TRUE(ws.Save(file, &error)) << error;
        // The encoding's name is printed on failure to show which case broke.
        EXPECT_EQ(test::ReadFile(file), c.after) << EncodingName(buffer->Encoding());
    }
}

TEST(HostWorkspace, RefusesToSaveACharacterTheEncodingCannotHold) {
    TTempFolder dir;
    std::string file = dir.File("U.pas");
    test::WriteFile(file, "// \xC4\r\n");
    THostWorkspace ws;
    THostEditBuffer* buffer = ws.Open(file);
    ASSERT_NE(buffer, nullptr);
    // The new text holds a character the file's encoding cannot hold, so Save must fail with an
    // error naming the encoding and leave the file's bytes untouched.
    buffer->ReplaceText("// \xCE\xA9\r\n");
    std::string error;
    EXPECT_FALSE(ws.Save(file, &error));
    EXPECT_NE(error.find("Windows-1252"), std::string::npos) << error;
    EXPECT_EQ(test::ReadFile(file), "// \xC4\r\n");
}

} // namespace
} // namespace wf
