/*
 * Tests the module editor framework against a 30-line memo and a hand-built Pascal model. After
 * each edit they check the buffer text and how item lines, line markers and edit-result lines were
 * shifted. Text edits are bracketed by BeginEdit and EndEdit. The new text goes into the editor's
 * scratch list before ReplaceLines or InsertScratch writes it. Validation checks report failure by
 * throwing, and ErrorOf turns that into a comparable string. The options tests cover defaults,
 * clamped setters, the text property table and the per-language instance registry, which is why
 * the fixture resets the shared Pascal options it changes.
 */
#include "common/exceptions.h"
#include "editing/framework/editor_messages.h"
#include "editing/framework/module_editor.h"
#include "editing/framework/module_editor_options.h"
#include "editing/framework/prolog_code_store.h"
#include "editing/sync/edit_synchronizer.h"
#include "editing/views/memo_editor_interface.h"
#include "editing/views/text_control.h"
#include "engine/model/member_items.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"
#include "engine/model/source_language.h"
#include "engine/model/type_items.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const EVlmToolsException& e) {
        return e.what();
    } catch (const EAbort&) {
        return "<abort>";
    }
    return "<none>";
}

// Sets an item's start, header end and end lines, all at fixed columns; a prolog line of -1 is
// what the prolog store test treats as having no prolog.
void Place(TCodeItem* item, int line, int end, int prolog = -1) {
    item->SetLineNr(line);
    item->SetItemStartPos(3);
    item->SetHeaderEnd(line, 10);
    item->SetEnd(end, 10);
    item->SetPrologLine(prolog);
}

// A 30-line buffer "line 0".."line 29" in a memo, with a module whose class spans lines 2..20,
// a field on line 5, a method on lines 11..12 and a property on line 15.
struct EditorFixture : ::testing::Test {
    // The text buffer under test; Line reads it, and the view and the synchronizer both wrap its
    // line list.
    TTextControl memo;
    TMemoEditorInterface view{memo};
    TStringsSynchronizer sync{memo.Lines()};
    // The items below are made with TCodeItem::Create under this module or its class, and the
    // editor receives the module by reference.
    std::unique_ptr<TModuleItem> module = std::make_unique<TModuleItem>();
    TClassItem* cls = nullptr;
    TCodeItem* field = nullptr;
    TCodeItem* method = nullptr;
    TCodeItem* property = nullptr;
    std::unique_ptr<TModuleEditor> editor;

    // Registration must come first because Create looks the factory up by the module's language,
    // which is set to Pascal below. Each buffer line reads "line N", so after a shift a line's
    // text shows where it came from.
    void SetUp() override {
        TModuleEditorRegistry::Register(
            lanPascal, [](TModuleItem* m, TEditSynchronizer& s, TEditorInterface* v) {
                return std::make_unique<TModuleEditor>(m, s, v);
            });
        std::string text;
        for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\r\n";
        memo.SetText(text);
        module->SetLanguage(&PascalLanguage());
        // The module spans 0..29 with its implementation at 22. The class spans 2..20, the field
        // is on 5, the method spans 11..12 with its prolog on 10, and the property is on 15,
        // giving items above, inside and below the ranges the tests edit.
        Place(module.get(), 0, 29);
        module->SetImplLineNr(22);
        cls = TCodeItem::Create<TClassItem>(module.get());
        Place(cls, 2, 20);
        field = TCodeItem::Create<TFieldItem>(cls);
        Place(field, 5, 5);
        method = TCodeItem::Create<TMethodItem>(cls);
        Place(method, 11, 12, 10);
        property = TCodeItem::Create<TPropertyItem>(cls);
        Place(property, 15, 15);
        editor = TModuleEditorRegistry::Create(*module, sync, &view);
        ASSERT_TRUE(editor);
    }
    // Unregistering leaves the registry empty for the next test. The options are reset because
    // ForLanguage returns one shared instance, which TabNormalizationFollowsTheOptions changes.
    void TearDown() override {
        TModuleEditorRegistry::Unregister(lanPascal);
        TModuleEditorOptions& o = TModuleEditorOptions::ForLanguage(lanPascal);
        o.SetBlockIndention(2);
        o.SetUseTabs(false);
    }
    // Scratch holds the text that the next ReplaceLines or InsertScratch writes into the buffer.
    void Scratch(std::vector<std::string> lines) { editor->Scratch().Assign(std::move(lines)); }
    std::pair<int, int> Cursor() {
        int line = -1, column = -1;
        view.GetCursorPos(line, column);
        return {line, column};
    }
    std::string Line(int i) { return memo.Lines()[i]; }
};

TEST_F(EditorFixture, ReplaceLinesShiftsEverythingBelowByTheDifference) {
    TLineMarker* marker13 = editor->AddLineMarker(13);
    TLineMarker* marker12 = editor->AddLineMarker(12);
    editor->EditResult().AddMemberLine(15);
    editor->EditResult().SetCursorLine(12);

    editor->BeginEdit();
    Scratch({"a", "b", "c", "d", "e"});
    editor->ReplaceLines(method, 10, false, 3); // lines 10..12 become five lines
    editor->EndEdit();

    EXPECT_EQ(Line(10), "a");
    EXPECT_EQ(Line(15), "line 13");
    EXPECT_EQ(property->LineNr(), 17);
    EXPECT_EQ(cls->EndLine(), 22);
    EXPECT_EQ(module->ImplLineNr(), 24);
    EXPECT_EQ(field->LineNr(), 5);
    EXPECT_EQ(method->LineNr(), 11) << "the item passed is the command's to update";
    EXPECT_EQ(method->PrologLine(), 10);
    EXPECT_EQ(marker13->Line(), 15);
    EXPECT_EQ(marker12->Line(), 12);
    EXPECT_EQ(editor->EditResult().MemberLines(), std::vector<int>{17});
    EXPECT_EQ(editor->EditResult().CursorLine(), 12);

    editor->BeginEdit();
    Scratch({"single"});
    editor->ReplaceLines(method, 10, false, 3); // three lines become one: lines >= 11 move up 2
    editor->EndEdit();
    EXPECT_EQ(Line(11), "d");
    EXPECT_EQ(property->LineNr(), 15);
    EXPECT_EQ(marker13->Line(), 13);
    EXPECT_EQ(editor->EditResult().MemberLines(), std::vector<int>{15});
    EXPECT_EQ(method->LineNr(), 11);
    // Only the given marker is dropped, leaving a count of 1.
    editor->RemoveLineMarker(marker12);
    EXPECT_EQ(editor->LineMarkerCount(), 1);
}

// A difference of zero leaves every item alone, and a null item is accepted.
TEST_F(EditorFixture, ReplaceLinesWithAnEqualCountShiftsNothing) {
    editor->BeginEdit();
    Scratch({"x", "y"});
    editor->ReplaceLines(nullptr, 5, false, 2);
    editor->EndEdit();
    EXPECT_EQ(Line(5), "x");
    EXPECT_EQ(field->LineNr(), 5);
    EXPECT_EQ(property->LineNr(), 15);
}

TEST_F(EditorFixture, CursorInsideAReplacedBlockMovesToTheReplacement) {
    struct Case {
        int cursorLine, cursorColumn;
        std::vector<std::string> scratch;
        std::pair<int, int> after;
    } cases[] = {
        {11, 4, {"one"}, {11, 4}},         // min(11, 10 + 1) = 11
        {9, 4, {"one"}, {9, 4}},           // above the block: left alone
        {10, 5, {"one"}, {10, 3}},         // first replaced line: stays, column clamped
        {12, 0, {"a", "b", "c"}, {12, 0}}, // column below 1 becomes 0
        {12, 9, {}, {10, 7}},              // pure deletion: the line after, "line 13"
    };
    // SetUp and TearDown run by hand for each case to get a fresh buffer and registration; the
    // trailing SetUp leaves the framework's own TearDown a registration to remove.
    for (const auto& c : cases) {
        SetUp();
        view.SetCursorPos(c.cursorLine, c.cursorColumn);
        editor->BeginEdit();
        Scratch(c.scratch);
        editor->ReplaceLines(nullptr, 10, false, 3);
        editor->EndEdit();
        EXPECT_EQ(Cursor(), c.after) << "cursor " << c.cursorLine << ":" << c.cursorColumn;
        TearDown();
    }
    SetUp();
}

TEST_F(EditorFixture, TabNormalizationFollowsTheOptions) {
    TModuleEditorOptions& o = editor->Options();
    o.SetBlockIndention(4);
    editor->BeginEdit();
    Scratch({"\tbegin", "  \t x := 1;\t// tab kept", "end;"});
    editor->InsertScratch(nullptr, 0, true);
    o.SetUseTabs(true);
    Scratch({"\tbegin", "      x;", ""});
    editor->InsertScratch(nullptr, 0, true);
    editor->EndEdit();
    EXPECT_EQ(Line(0), "\tbegin");
    EXPECT_EQ(Line(1), "\t  x;");
    EXPECT_EQ(Line(2), "");
    EXPECT_EQ(Line(3), "    begin");
    EXPECT_EQ(Line(4), "     x := 1;\t// tab kept");
    // GetLineIndent counts a leading tab as four columns, so "\t  x;" gives 6.
    EXPECT_EQ(editor->GetLineIndent(1), 6);
    EXPECT_EQ(editor->GetLineIndent(4), 5);
}

// Three copies are inserted below the selection, so the method moves from 11 to 14, and the
// synchronizer's update bracket is closed again afterwards.
TEST_F(EditorFixture, DuplicateLinesCopiesTheSelectedLines) {
    view.SelectBlock(TEditorBlock{2, 4, 0, 7}); // ends at column 0 of line 7: lines 4..6
    editor->DuplicateLines();
    EXPECT_EQ(Line(7), "line 4");
    EXPECT_EQ(Line(9), "line 6");
    EXPECT_EQ(Line(10), "line 7");
    EXPECT_EQ(method->LineNr(), 14);
    EXPECT_FALSE(sync.IsUpdating());

    // With no selection, the cursor line is duplicated directly below itself.
    view.SetCursorPos(0, 2); // no selection: the cursor line
    editor->DuplicateLines();
    EXPECT_EQ(Line(0), "line 0");
    EXPECT_EQ(Line(1), "line 0");
    EXPECT_EQ(Line(2), "line 1");
}

TEST_F(EditorFixture, ReverseLinesNeedsSeveralLines) {
    view.SelectBlock(TEditorBlock{0, 3, 4, 3});
    EXPECT_EQ(ErrorOf([&] { editor->ReverseLines(); }),
              "Please, select multiple lines of text to reverse");
    view.SelectBlock(TEditorBlock{0, 3, 0, 6}); // lines 3..5
    editor->ReverseLines();
    EXPECT_EQ(Line(3), "line 5");
    EXPECT_EQ(Line(4), "line 4");
    EXPECT_EQ(Line(5), "line 3");
    EXPECT_EQ(Line(6), "line 6");
    EXPECT_EQ(field->LineNr(), 5) << "same line count: nothing shifts";
}

// After unregistering, a plain BeginEdit throws without leaving the synchronizer updating. Setting
// either of its two flags skips the language check, and the editor's line list is then the memo's
// own.
TEST_F(EditorFixture, BeginEditChecksTheLanguageUnlessTextOnly) {
    TModuleEditorRegistry::Unregister(lanPascal);
    EXPECT_EQ(ErrorOf([&] { editor->BeginEdit(); }),
              "Cannot modify source for unknown module type");
    EXPECT_FALSE(sync.IsUpdating());
    editor->BeginEdit(false, true);
    EXPECT_EQ(editor->Lines(), &memo.Lines());
    editor->EndEdit();
    editor->BeginEdit(true, false);
    editor->EndEdit();
    EXPECT_FALSE(sync.IsUpdating());
}

TEST_F(EditorFixture, FailedCommandClosesItsBracketsAndKeepsPartialEdits) {
    EXPECT_THROW(
        {
            TEditCommand command(*editor);
            editor->BeginEdit();
            Scratch({"first step"});
            editor->InsertScratch(nullptr, 0, false);
            editor->EndEdit();
            editor->BeginEdit();
            editor->NotImplemented("Second step");
        },
        EVlmToolsException);
    EXPECT_FALSE(sync.IsUpdating());
    EXPECT_EQ(editor->EditDepth(), 0);
    EXPECT_EQ(Line(0), "first step");
    EXPECT_EQ(field->LineNr(), 6);
}

TEST_F(EditorFixture, InsertItemsTextWorksBottomUp) {
    auto* a = TCodeItem::Create<TFieldItem>(cls);
    a->SetName("FA");
    a->SetLineNr(8);
    auto* b = TCodeItem::Create<TFieldItem>(cls);
    b->SetName("FB");
    b->SetLineNr(3);
    auto* virtualItem = TCodeItem::Create<TFieldItem>(cls);
    memo.Lines().Put(3, "    line 3");
    editor->BeginEdit();
    editor->InsertItemsText({a, virtualItem, b}, [](const TCodeItem& item) {
        return item.Name() + ": Integer;\r\n\r\n// " + item.Name();
    });
    editor->EndEdit();
    EXPECT_EQ(Line(3), "    FB: Integer;");
    EXPECT_EQ(Line(4), "");
    EXPECT_EQ(Line(5), "    // FB");
    EXPECT_EQ(Line(6), "    line 3");
    EXPECT_EQ(Line(11), "FA: Integer;");
    EXPECT_EQ(Line(14), "line 8");
    EXPECT_EQ(editor->EditResult().MemberLines(), (std::vector<int>{11, 3}));
    EXPECT_EQ(a->LineNr(), 11) << "a later insertion above shifted it";
    EXPECT_EQ(b->LineNr(), 3);
}

TEST_F(EditorFixture, DeleteAndMoveChecks) {
    auto* combined = TCodeItem::Create<TFieldItem>(cls);
    combined->SetName("A, B");
    auto* section = TCodeItem::Create<TModuleSectionItem>(module.get());
    struct Case {
        std::function<void()> check;
        std::string error;
    } cases[] = {
        {[&] { editor->CheckCanDelete(nullptr); }, "<abort>"},
        {[&] { editor->CheckCanDelete(combined); },
         "Operation not allowed on bad formatted or combined entity A, B"},
        {[&] { editor->CheckCanDelete(section); }, "Cannot delete this entity"},
        {[&] { editor->CheckCanDelete(field); }, "<none>"},
        {[&] { editor->CheckCanMove(nullptr, field); }, "Nothing selected to move"},
        {[&] { editor->CheckCanMove(field, nullptr); }, "No entity found in this direction"},
        {[&] { editor->CheckCanMove(section, field); }, "Cannot move this type of entity"},
        {[&] { editor->CheckCanMove(field, combined); },
         "Cannot move bad formatted or overlapping entities"},
        {[&] { editor->CheckCanMove(field, method); }, "<none>"},
        {[&] { editor->NotImplemented(""); }, "This function is not implemented"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.check), c.error);
    // The bad-format flag is refused with the same message, which names the item; the name is
    // empty here.
    method->SetBadFormat(true);
    EXPECT_EQ(ErrorOf([&] { editor->CheckCanDelete(method); }),
              "Operation not allowed on bad formatted or combined entity ");
}

TEST_F(EditorFixture, EntityAtCursorAndDeclarations) {
    view.SetCursorPos(11, 0);
    EXPECT_EQ(editor->GetEntityAtCursor(), method);
    method->SetName("DoIt");
    TCodeItem* found = field;
    // The name match ignores case, but the kind must match too; a miss resets the out-parameter to
    // null.
    EXPECT_TRUE(editor->FindDeclaration("doit", ckMethod, found));
    EXPECT_EQ(found, method);
    EXPECT_FALSE(editor->FindDeclaration("doit", ckProperty, found));
    EXPECT_EQ(found, nullptr);
    TStringList plain;
    TStringsEditorInterface noCursor(plain);
    // An editor over a plain string list has no cursor, so asking for the entity at the cursor
    // aborts.
    TModuleEditor blind(module.get(), sync, &noCursor);
    EXPECT_THROW(blind.GetEntityAtCursor(), EAbort);
}

TEST_F(EditorFixture, PrologStoreKeepsTheCommentsAboveAnItem) {
    memo.Lines().Put(9, "// first");
    memo.Lines().Put(10, "[Attr]");
    method->SetPrologLine(9);
    TPrologCodeStore store;
    // The repeated method and the field, whose prolog line is -1, are skipped, leaving one entry;
    // a lookup for an item that was not stored returns an empty string.
    store.Add(std::vector<TCodeItem*>{method, field, method}, memo.Lines());
    EXPECT_EQ(store.Count(), 1) << "no prolog, or already stored: not stored";
    EXPECT_EQ(store.GetPrologCode(*method), "// first\r\n[Attr]");
    EXPECT_EQ(store.GetPrologCode(*field), "");
}

// The setters clamp: block indention to 1..12, wrap margin to 40..1024 and wrap indention to
// 0..20.
TEST(ModuleEditorOptions, DefaultsAndClamps) {
    TModuleEditorOptions o;
    EXPECT_EQ(o.ToDoText(), "// TODO -cVlm: <!Location!> default body inserted");
    EXPECT_EQ(o.CommentEntityText(), "// TODO: <!Location!>");
    EXPECT_EQ(o.ImplementInterfaceVisibility(), mk::scStrictPrivate);
    EXPECT_EQ(o.ExtractMethodMode(), exmTODOComment);
    struct Case {
        void (TModuleEditorOptions::*set)(int);
        const int& (TModuleEditorOptions::*get)() const;
        int value, expected;
    } cases[] = {
        {&TModuleEditorOptions::SetBlockIndention, &TModuleEditorOptions::BlockIndention, 0, 1},
        {&TModuleEditorOptions::SetBlockIndention, &TModuleEditorOptions::BlockIndention, 40, 12},
        {&TModuleEditorOptions::SetBlockIndention, &TModuleEditorOptions::BlockIndention, 3, 3},
        {&TModuleEditorOptions::SetWrapMargin, &TModuleEditorOptions::WrapMargin, 10, 40},
        {&TModuleEditorOptions::SetWrapMargin, &TModuleEditorOptions::WrapMargin, 5000, 1024},
        {&TModuleEditorOptions::SetWrapIndention, &TModuleEditorOptions::WrapIndention, -3, 0},
        {&TModuleEditorOptions::SetWrapIndention, &TModuleEditorOptions::WrapIndention, 21, 20},
    };
    for (const auto& c : cases) {
        (o.*c.set)(c.value);
        EXPECT_EQ((o.*c.get)(), c.expected) << c.value;
    }
    // AutoIDESync stays false until a subclass calls AllowAutoIDESync(true), and setting
    // CanAutoIDESync does not change that.
    o.SetAutoIDESync(true);
    EXPECT_FALSE(o.AutoIDESync()) << "the language cannot synchronize automatically";
    o.SetCanAutoIDESync(true);
    EXPECT_FALSE(o.CanAutoIDESync());

    struct Syncing : TModuleEditorOptions {
        Syncing() { AllowAutoIDESync(true); }
    } s;
    s.SetAutoIDESync(true);
    EXPECT_TRUE(s.AutoIDESync());
}

TEST(ModuleEditorOptions, StreamThroughTheirPublishedProperties) {
    TModuleEditorOptions o;
    const TPropertyTable& props = o.Properties();
    // The table holds 25 properties, starting with AccessMethodDelMode and ending with WrapMargin;
    // CanAutoIDESync is among them but is not stored.
    ASSERT_EQ(props.size(), 25u);
    EXPECT_EQ(props.front().Name, "AccessMethodDelMode");
    EXPECT_EQ(props.back().Name, "WrapMargin");
    const TPropertyInfo* can = FindProperty(o, "CanAutoIDESync");
    ASSERT_TRUE(can);
    EXPECT_FALSE(can->IsStored(o));

    TModuleEditorOptions copy;
    o.SetAccessMethodDelMode(dmDelete);
    o.SetAddMethodVisibility(mk::scProtected);
    o.SetCommentText("// moved");
    o.SetBlockIndention(4);
    // Copies each property through its text form, as streaming would, and skips those whose
    // IsStored reports false; a property without IsStored is always copied.
    for (const auto& p : props) {
        if (p.IsStored && !p.IsStored(o)) continue;
        EXPECT_TRUE(p.SetText(copy, p.GetText(o))) << p.Name;
    }
    EXPECT_EQ(copy.AccessMethodDelMode(), dmDelete);
    EXPECT_EQ(copy.AddMethodVisibility(), mk::scProtected);
    EXPECT_EQ(copy.CommentText(), "// moved");
    EXPECT_EQ(copy.BlockIndention(), 4);
    // Text assignment goes through the same clamp, so 99 becomes 12.
    EXPECT_TRUE(FindProperty(copy, "BlockIndention")->SetText(copy, "99"));
    EXPECT_EQ(copy.BlockIndention(), 12) << "a stored value is clamped like an assignment";

    // The replace options default these three flags to true, and an enum property reads back as
    // its identifier text.
    TIntelliReplaceOptions r;
    EXPECT_TRUE(r.IncludeProlog() && r.PlainText() && r.RenameDefaultNames());
    EXPECT_EQ(FindProperty(r, "ParamRenameMode")->GetText(r), "prmAsk");
}

TEST(ModuleEditorOptions, OneInstancePerLanguageFromTheRegisteredClass) {
    struct TCSharpOptions : TModuleEditorOptions {};
    // ForLanguage builds the instance from the registered factory on first use and returns the
    // same object afterwards, with a separate one for each language.
    TModuleEditorOptions::RegisterOptionsClass(lanCSharp,
                                               [] { return std::make_unique<TCSharpOptions>(); });
    TModuleEditorOptions& cs = TModuleEditorOptions::ForLanguage(lanCSharp);
    EXPECT_NE(dynamic_cast<TCSharpOptions*>(&cs), nullptr);
    EXPECT_EQ(&cs, &TModuleEditorOptions::ForLanguage(lanCSharp));
    EXPECT_NE(&cs, &TModuleEditorOptions::ForLanguage(lanPascal));
}

} // namespace
} // namespace wf
