/*
 * Checks the command table that lists every action: its size and order, unique names and non-empty
 * captions, lookup by name and by handling, the group each entry takes from its tag, the default
 * shortcuts, and the conversion of shortcuts to and from text. Each test reads the same table from
 * CommandTable() and looks entries up with FindCommand, so any change to the table's contents
 * shows up here as a count, caption or binding mismatch. A shortcut value is a key code plus
 * modifier bits, which the last test pins down: Shift adds 0x2000, Ctrl 0x4000 and Alt 0x8000.
 */
#include "expert/command_table.h"
#include "expert/shortcuts.h"

#include <gtest/gtest.h>

#include <set>

namespace wf {
namespace {

// The table must hold exactly 115 entries, beginning and ending with the two named actions, so
// adding, removing or reordering commands means updating these expectations.
TEST(CommandTableTest, HoldsEveryActionOnceWithItsCaption) {
    const auto& table = CommandTable();
    ASSERT_EQ(table.size(), 115u);
    EXPECT_EQ(table.front().Name, "ShowRookExplorerAction");
    EXPECT_EQ(table.back().Name, "QorSyncEditAction");
    // The set catches duplicates, because insert reports false in second when the name is already
    // present.
    std::set<std::string> names;
    for (const TCommandInfo& c : table) {
        EXPECT_TRUE(names.insert(c.Name).second) << c.Name << " twice";
        EXPECT_FALSE(c.Caption.empty()) << c.Name;
    }
    struct Case {
        const char* Name;
        const char* Caption;
    };
    // A caption need not follow the name, as "Add Record" for the struct action and "Use..." for
    // the unit action show. The lowercase "qorpopupmenuaction" finds the entry spelled
    // "QorPopupmenuAction" in the shortcut list below, so FindCommand matches names without regard
    // to case.
    const Case cases[] = {
        {"ShowRookExplorerAction", "Vellum Wayfinder"},
        {"SyncRookExplorerAction", "Sync Rook Explorer"},
        {"QorAddFieldAction", "Add Field"},
        {"QorAddStructAction", "Add Record"},
        {"QorModuleStringWizard", "Module String Wizard"},
        {"QorSortImplementationLikeInterfaceAction", "Sort Implementation Like Interface"},
        {"QorUseUnitAction", "Use..."},
        {"QorRenameLocalAction", "Rename in Scope..."},
        {"QorWhiteSpaceWizardAction", "Trim white space"},
        {"qorpopupmenuaction", "Qor Popup Menu"},
    };
    for (const Case& c : cases) {
        const TCommandInfo* info = FindCommand(c.Name);
        ASSERT_NE(info, nullptr) << c.Name;
        EXPECT_EQ(info->Caption, c.Caption);
    }
    // An unknown name yields nullptr rather than failing, which callers must check for.
    EXPECT_EQ(FindCommand("QorNoSuchAction"), nullptr);
}

// The server dispatches by the handling, so the commands that are not editing commands say
// which they are, and a live command is one that is carried out some way.
TEST(CommandTableTest, TheServersOwnCommandsSayHowTheyAreCarriedOut) {
    // FindCommand is also overloaded on TCommandHandling; each of these handlings must lead to
    // exactly the named action.
    struct Case {
        TCommandHandling Handling;
        const char* Name;
    } cases[] = {
        {TCommandHandling::UndoLast, "QorUndoLastAction"},
        {TCommandHandling::ShowExplorer, "ShowRookExplorerAction"},
        {TCommandHandling::SyncExplorer, "SyncRookExplorerAction"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(FindCommand(c.Handling), nullptr);
        EXPECT_EQ(FindCommand(c.Handling)->Name, c.Name);
    }
    // Copy is dispatched as an editing command, while Cut has handling None and so is not live.
    EXPECT_EQ(FindCommand("QorCopyEntityAction")->Handling, TCommandHandling::EditingCommand);
    EXPECT_EQ(FindCommand("QorCutEntityAction")->Handling, TCommandHandling::None);
    // For every entry Live must equal "handling is not None", so the two fields can never
    // disagree.
    for (const TCommandInfo& c : CommandTable())
        EXPECT_EQ(c.Live, c.Handling != TCommandHandling::None) << c.Name;
}

// Group() is a number derived from the entry's tag, and GroupCaption turns a group number into its
// caption, for example 8 into "Sorting".
TEST(CommandTableTest, GroupsComeFromTheTag) {
    EXPECT_EQ(FindCommand("QorMemberSearchBarAction")->Group(), 1);
    EXPECT_EQ(FindCommand("QorDefaultSortClassAction")->Group(), 8);
    EXPECT_EQ(GroupCaption(8), "Sorting");
    EXPECT_EQ(FindCommand("QorWhiteSpaceWizardAction")->Group(), 10);
    EXPECT_EQ(FindCommand("QorPropertiesAction")->Group(), 0);
}

// The default key bindings as the developer reads them; every action not listed has none.
TEST(CommandTableTest, DefaultShortcutsAsWritten) {
    // Pairs of action name and shortcut text as ShortCutToText writes them, including punctuation
    // ("Ctrl+`") and digit keys ("Shift+Alt+9").
    const std::pair<const char*, const char*> defaults[] = {
        {"QorNavigateUpAction", "Ctrl+Shift+Up"},
        {"QorNavigateDownAction", "Ctrl+Shift+Down"},
        {"QorExtractPropertyAction", "Shift+Alt+X"},
        {"QorAddFieldAction", "Ctrl+Alt+F"},
        {"QorAddMethodAction", "Ctrl+Alt+M"},
        {"QorAddPropertyAction", "Ctrl+Alt+P"},
        {"QorAddIndexerAction", "Ctrl+Alt+I"},
        {"QorAddEventAction", "Ctrl+Alt+E"},
        {"QorAddDelegateAction", "Ctrl+Alt+D"},
        {"QorAddLocalVarAction", "Ctrl+L"},
        {"QorAddParamAction", "Shift+Alt+P"},
        {"QorEditEntityAction", "Ctrl+E"},
        {"QorSelectCutAction", "Ctrl+X"},
        {"QorSelectCopyAction", "Ctrl+C"},
        {"QorSelectPasteAction", "Ctrl+Shift+Alt+V"},
        {"QorCutEntityAction", "Ctrl+Alt+X"},
        {"QorCopyEntityAction", "Ctrl+Alt+C"},
        {"QorPasteEntityAction", "Ctrl+Alt+V"},
        {"QorTryFinallyWizardAction", "Ctrl+Alt+J"},
        {"QorDefaultBlockWizardAction", "Ctrl+Shift+B"},
        {"QorPopupmenuAction", "Ctrl+Shift+Alt+X"},
        {"QorOpenUnitAction", "Ctrl+F12"},
        {"QorLocateTypeAction", "Shift+Alt+T"},
        {"SyncRookExplorerAction", "Ctrl+Shift+Alt+E"},
        {"QorUndoLastAction", "Ctrl+Alt+Z"},
        {"QorDeleteEntityAction", "Ctrl+Shift+Del"},
        {"QorSyncDeclImplAction", "Ctrl+Alt+Y"},
        {"QorReverseAssignmentAction", "Shift+Alt+R"},
        {"QorComponentNameAction", "Ctrl+Shift+Alt+I"},
        {"QorRenameLocalAction", "Ctrl+Alt+L"},
        {"QorAddExplainingVarAction", "Shift+Alt+L"},
        {"QorUseUnitAction", "Ctrl+U"},
        {"QorResourceStringAction", "Ctrl+Alt+R"},
        {"QorConvertConstAction", "Ctrl+Alt+N"},
        {"QorEmbraceWithTemplateAction", "Ctrl+Alt+A"},
        {"QorCommentEntityAction", "Ctrl+Shift+Q"},
        {"QorSurroundWidthParenthesesAction", "Shift+Alt+9"},
        {"QorNextEntityAction", "Ctrl+Alt+Down"},
        {"QorPreviousEntityAction", "Ctrl+Alt+Up"},
        {"QorMoveDownAction", "Ctrl+Shift+Alt+Down"},
        {"QorMoveUpAction", "Ctrl+Shift+Alt+Up"},
        {"QorMoveSelectionDownAction", "Shift+Alt+Down"},
        {"QorMoveSelectionUpAction", "Shift+Alt+Up"},
        {"QorFindIdentNextAction", "Shift+Alt+Right"},
        {"QorFindIdentPrevAction", "Shift+Alt+Left"},
        {"QorCustomIdentSearchAction", "Shift+Alt+Home"},
        {"QorNextIndexerMatchAction", "Shift+Alt+F8"},
        {"QorPrevIndexerMatchAction", "Shift+Alt+F7"},
        {"QorBackToEditPositionAction", "Ctrl+Alt+Left"},
        {"QorAddToHistoryAction", "Ctrl+H"},
        {"QorGlobalHistoryAction", "Ctrl+`"},
        {"QorMemberSearchBarAction", "Ctrl+Alt+1"},
        {"QorDuplicateLinesAction", "Ctrl+Shift+Alt+D"},
        {"QorSourceIndexerAction", "Ctrl+Shift+Alt+S"},
        {"QorFindInFileAction", "Ctrl+Shift+Alt+F"},
        {"QorFindComponentRefsAction", "Shift+Alt+F"},
        {"QorNormalizeUsesAction", "Ctrl+Alt+U"},
        {"QorWithConverterAction", "Shift+Alt+W"},
        {"QorSyncEditAction", "Ctrl+Shift+Alt+J"},
    };
    // Collects the listed names so the second loop can require that every other action has no
    // default.
    std::set<std::string> listed;
    for (auto [name, text] : defaults) {
        const TCommandInfo* info = FindCommand(name);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_EQ(ShortCutToText(info->DefaultShortCut), text) << name;
        listed.insert(name);
    }
    for (const TCommandInfo& c : CommandTable()) {
        if (!listed.count(c.Name)) {
            // Zero is the value for "no shortcut".
            EXPECT_EQ(c.DefaultShortCut, 0) << c.Name;
        }
    }
    // The stored value is checked directly for the one binding whose key is punctuation: the Ctrl
    // bit 0x4000 plus key code 0xC0.
    EXPECT_EQ(FindCommand("QorGlobalHistoryAction")->DefaultShortCut, 0x4000 + 0xC0);
}

// Every default must survive text and back unchanged, including 0, which writes as an empty string
// and reads back as 0.
TEST(ShortCutTest, TextRoundTripsAndBadTextIsNoShortcut) {
    for (const TCommandInfo& c : CommandTable())
        EXPECT_EQ(TextToShortCut(ShortCutToText(c.DefaultShortCut)), c.DefaultShortCut) << c.Name;
    // Modifiers are accepted in any order and case: Shift 0x2000 + Ctrl 0x4000 + Alt 0x8000, plus
    // the Delete key code 0x2E.
    EXPECT_EQ(TextToShortCut("alt+SHIFT+ctrl+del"), 0x2000 + 0x4000 + 0x8000 + 0x2E);
    // Spaces around the parts and a lowercase key name are accepted; F12 is key code 0x7B.
    EXPECT_EQ(TextToShortCut(" Ctrl + f12 "), 0x4000 + 0x7B);
    // A digit key uses its character code.
    EXPECT_EQ(TextToShortCut("Shift+Alt+9"), 0x2000 + 0x8000 + '9');
    // Each malformed text yields 0 rather than a partial value: an empty text, a missing key, an
    // unknown modifier, an F key out of range, an unknown key name, and a lone plus.
    for (const char* bad : {"", "Ctrl+", "Hyper+A", "Ctrl+F25", "Ctrl+Banana", "+"})
        EXPECT_EQ(TextToShortCut(bad), 0) << bad;
    EXPECT_EQ(ShortCutToText(0), "");
    EXPECT_EQ(ShortCutToText(0x4000), "") << "a modifier without a key is no shortcut";
    // A key code with no name is written as '#' and its decimal value (0x99 is 153), and that form
    // parses back to the same shortcut.
    EXPECT_EQ(ShortCutToText(0x4000 + 0x99), "Ctrl+#153");
    EXPECT_EQ(TextToShortCut("Ctrl+#153"), 0x4000 + 0x99);
}

} // namespace
} // namespace wf
