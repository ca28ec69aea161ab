/*
 * Builds the list of editor commands from one constant table: the internal name, the menu caption,
 * a tag that picks the menu group, the default shortcut and how the command is handled.
 * CommandTable turns the rows into TCommandInfo entries once, on first use, and derives a caption
 * from the name wherever a row gives none. Group and GroupCaption map a tag's hundreds to a group
 * title. The two FindCommand overloads search that list in row order and return pointers into it.
 */
#include "expert/command_table.h"

#include "common/text.h"

#include <cctype>

namespace wf {

namespace {

// Modifier masks that the rows OR with a key code.
constexpr TShortCut Ctrl = kCtrlMask, Shift = kShiftMask, Alt = kAltMask;

// One command as written in the table, before its caption is filled in.
struct TRow {
    const char* Name;
    const char* Caption; // null: the words of the name
    // The hundreds give the menu group through TCommandInfo::Group: 310 is group 3, "Add Member";
    // 0 puts a command in no group.
    int Tag;
    // 0 in rows that have no default key.
    TShortCut ShortCut;
    TCommandHandling Handling;
};

// Short names for the table's last column.
constexpr TCommandHandling No = TCommandHandling::None, Edit = TCommandHandling::EditingCommand;

// The list order is the order of the command menus and of the key-bindings list.
constexpr TRow kRows[] = {
    {"ShowRookExplorerAction", "Vellum Wayfinder", 100, 0, TCommandHandling::ShowExplorer},
    {"SyncRookExplorerAction", nullptr, 100, Ctrl | Shift | Alt | 'E',
     TCommandHandling::SyncExplorer},
    {"QorMemberSearchBarAction", nullptr, 150, Ctrl | Alt | '1', No},
    {"QorModuleSearchAction", nullptr, 150, 0, No},
    {"QorSourceIndexerAction", nullptr, 200, Ctrl | Shift | Alt | 'S', No},
    {"QorShowSourceIndexerAction", nullptr, 200, 0, No},
    {"QorFindInFileAction", nullptr, 205, Ctrl | Shift | Alt | 'F', No},
    {"QorNextIndexerMatchAction", nullptr, 210, Shift | Alt | (kKeyF1 + 7), No},
    {"QorPrevIndexerMatchAction", nullptr, 210, Shift | Alt | (kKeyF1 + 6), No},
    {"QorAddClassAction", nullptr, 300, 0, No},
    {"QorAddInterfaceAction", nullptr, 300, 0, No},
    {"QorAddStructAction", "Add Record", 300, 0, No},
    {"QorAddDescendantAction", nullptr, 300, 0, No},
    {"QorAddFieldAction", nullptr, 310, Ctrl | Alt | 'F', No},
    {"QorAddMethodAction", nullptr, 310, Ctrl | Alt | 'M', No},
    {"QorAddPropertyAction", nullptr, 310, Ctrl | Alt | 'P', No},
    {"QorAddIndexerAction", nullptr, 310, Ctrl | Alt | 'I', No},
    {"QorAddEventAction", nullptr, 310, Ctrl | Alt | 'E', No},
    {"QorAddOperatorsAction", nullptr, 320, 0, No},
    {"QorAddProcedureAction", nullptr, 330, 0, Edit},
    {"QorAddDelegateAction", nullptr, 340, Ctrl | Alt | 'D', No},
    {"QorDelegateFromMethodAction", nullptr, 340, 0, No},
    {"QorAddLocalVarAction", nullptr, 350, Ctrl | 'L', Edit},
    {"QorAddExplainingVarAction", nullptr, 350, Shift | Alt | 'L', No},
    {"QorAddParamAction", nullptr, 360, Shift | Alt | 'P', No},
    {"QorCutEntityAction", nullptr, 400, Ctrl | Alt | 'X', No},
    {"QorCopyEntityAction", nullptr, 400, Ctrl | Alt | 'C', Edit},
    {"QorPasteEntityAction", nullptr, 400, Ctrl | Alt | 'V', Edit},
    {"QorPastePrototypeAction", nullptr, 400, 0, No},
    {"QorSelectCutAction", nullptr, 410, Ctrl | 'X', No},
    {"QorSelectCopyAction", nullptr, 410, Ctrl | 'C', No},
    {"QorSelectPasteAction", nullptr, 410, Ctrl | Shift | Alt | 'V', No},
    {"QorEditEntityAction", nullptr, 100, Ctrl | 'E', No},
    {"QorDeleteEntityAction", nullptr, 100, Ctrl | Shift | kKeyDelete, No},
    {"QorUndoLastAction", nullptr, 100, Ctrl | Alt | 'Z', TCommandHandling::UndoLast},
    {"QorNavigateUpAction", nullptr, 500, Ctrl | Shift | kKeyUp, No},
    {"QorNavigateDownAction", nullptr, 500, Ctrl | Shift | kKeyDown, No},
    {"QorPreviousEntityAction", nullptr, 510, Ctrl | Alt | kKeyUp, No},
    {"QorNextEntityAction", nullptr, 510, Ctrl | Alt | kKeyDown, No},
    {"QorMoveUpAction", nullptr, 520, Ctrl | Shift | Alt | kKeyUp, No},
    {"QorMoveDownAction", nullptr, 520, Ctrl | Shift | Alt | kKeyDown, No},
    {"QorMoveSelectionUpAction", nullptr, 520, Shift | Alt | kKeyUp, No},
    {"QorMoveSelectionDownAction", nullptr, 520, Shift | Alt | kKeyDown, No},
    {"QorFindIdentNextAction", nullptr, 530, Shift | Alt | kKeyRight, No},
    {"QorFindIdentPrevAction", nullptr, 530, Shift | Alt | kKeyLeft, No},
    {"QorCustomIdentSearchAction", nullptr, 530, Shift | Alt | kKeyHome, No},
    {"QorRelatedClassesAction", nullptr, 540, 0, No},
    {"QorToggleFavoriteAction", nullptr, 550, 0, No},
    {"QorAddToHistoryAction", nullptr, 550, Ctrl | 'H', No},
    {"QorGlobalHistoryAction", nullptr, 560, Ctrl | kKeyBackQuote, No},
    {"QorHistoryBackAction", nullptr, 560, 0, No},
    {"QorBackToEditPositionAction", nullptr, 570, Ctrl | Alt | kKeyLeft, No},
    {"QorEmbraceWithTemplateAction", "Surround With Template", 600, Ctrl | Alt | 'A', Edit},
    {"QorTryFinallyWizardAction", nullptr, 600, Ctrl | Alt | 'J', No},
    {"QorDefaultBlockWizardAction", nullptr, 600, Ctrl | Shift | 'B', No},
    {"QorMultiLineSurroundAction", nullptr, 600, 0, No},
    {"QorSurroundWidthParenthesesAction", nullptr, 600, Shift | Alt | '9', No},
    {"QorSyncDeclImplAction", nullptr, 570, Ctrl | Alt | 'Y', Edit},
    {"QorExtractMethodAction", nullptr, 700, 0, No},
    {"QorExtractPropertyAction", nullptr, 700, Shift | Alt | 'X', No},
    {"QorApplyClassTemplateAction", nullptr, 700, 0, No},
    {"QorRenameLocalAction", "Rename in Scope...", 710, Ctrl | Alt | 'L', No},
    {"QorRenameParamAction", nullptr, 710, 0, No},
    {"QorConvertToFieldAction", nullptr, 720, 0, No},
    {"QorConvertToMethodAction", nullptr, 720, 0, No},
    {"QorConvertToPropertyAction", nullptr, 720, 0, No},
    {"QorConvertConstAction", nullptr, 720, Ctrl | Alt | 'N', No},
    {"QorDefaultSortClassAction", nullptr, 800, 0, Edit},
    {"QorDefaultSortMembersAction", nullptr, 800, 0, No},
    {"QorDefaultSortAllClassesAction", nullptr, 800, 0, Edit},
    {"QorRearrangeMembersAction", nullptr, 810, 0, No},
    {"QorSortImplementationLikeInterfaceAction", nullptr, 810, 0, Edit},
    {"QorNormalizeLocalsAction", nullptr, 820, 0, No},
    {"QorNormalizeLocalsModuleAction", nullptr, 820, 0, No},
    {"QorNormalizeUsesAction", nullptr, 830, Ctrl | Alt | 'U', Edit},
    {"QorNormalizeUsesAlternateAction", nullptr, 830, 0, Edit},
    {"QorSortTextAction", nullptr, 830, 0, No},
    {"QorUseUnitAction", "Use...", 900, Ctrl | 'U', Edit},
    {"QorOpenUnitAction", nullptr, 900, Ctrl | (kKeyF1 + 11), No},
    {"QorLocateTypeAction", nullptr, 910, Shift | Alt | 'T', No},
    {"QorAttributesWizardAction", nullptr, 920, 0, No},
    {"QorCreationalWizardAction", nullptr, 920, 0, No},
    {"QorShowEventHandlersAction", nullptr, 930, 0, No},
    {"QorImportAssemblyAction", nullptr, 940, 0, No},
    {"QorCommentEntityAction", nullptr, 1000, Ctrl | Shift | 'Q', No},
    {"QorCommentSelectionAction", "Toggle Comment Selection", 1000, 0, No},
    {"QorSelectMethodBodyAction", nullptr, 1010, 0, No},
    {"QorReverseAssignmentAction", nullptr, 1010, Shift | Alt | 'R', No},
    {"QorDuplicateLinesAction", nullptr, 1020, Ctrl | Shift | Alt | 'D', Edit},
    {"QorReverseLinesAction", nullptr, 1020, 0, Edit},
    {"QorCodeAlignmentAction", "Align Code", 1030, 0, No},
    {"QorFmtResWordsAction", "Format Reserved Words", 1030, 0, No},
    {"QorExpandTabsAction", "Untabify", 1040, 0, No},
    {"QorOptimalFillTabsAction", "Tabify", 1040, 0, No},
    {"QorWhiteSpaceWizardAction", "Trim white space", 1040, 0, No},
    {"QorCodeToStringWizardAction", nullptr, 950, 0, No},
    {"QorPopupmenuAction", "Qor Popup Menu", 0, Ctrl | Shift | Alt | 'X', No},
    {"QorPropertiesAction", "Properties...", 0, 0, No},
    {"QorFindComponentRefsAction", "Find selected Component", 960, Shift | Alt | 'F', No},
    {"QorLiveDocAction", nullptr, 0, 0, No},
    {"QorResourceStringAction", nullptr, 950, Ctrl | Alt | 'R', No},
    {"QorModuleStringWizard", nullptr, 950, 0, No},
    {"QorMultiFileStringWizardAction", nullptr, 950, 0, No},
    {"QorCloseAllAction", "Close all other files", 0, 0, No},
    {"QorUnitDependenciesAction", nullptr, 960, 0, No},
    {"QorModuleAnalyzerAction", nullptr, 960, 0, No},
    {"QorAcceleratorWizardAction", nullptr, 0, 0, No},
    {"QorShortcutWizardAction", nullptr, 0, 0, No},
    {"QorEditorSearchBarAction", nullptr, 150, 0, No},
    {"QorWithConverterAction", "Convert with statement", 720, Shift | Alt | 'W', No},
    {"QorHideNonVisualsAction", nullptr, 0, 0, No},
    {"QorShowNonVisualsAction", nullptr, 0, 0, No},
    {"QorPackageClassesReportAction", nullptr, 0, 0, No},
    {"QorComponentNameAction", "Insert Component Name", 0, Ctrl | Shift | Alt | 'I', No},
    {"QorSyncEditAction", "Sync Edit Method", 0, Ctrl | Shift | Alt | 'J', No},
};

// Indexed by Tag / 100; entry 0 is the empty title for commands outside every group.
constexpr const char* kGroupCaptions[] = {
    "",         "Explorer", "Indexer", "Add Member", "Clipboard", "Navigation",
    "Surround", "Refactor", "Sorting", "Tools",      "Text",
};

} // namespace

int TCommandInfo::Group() const {
    // Integer division: 1040 gives 10 ("Text") and 950 gives 9 ("Tools"). A quotient outside the
    // caption table falls back to 0, so a tag of 1100 or more has no group.
    const int group = Tag / 100;
    return group > 0 && group < int(std::size(kGroupCaptions)) ? group : 0;
}

// Uses the same bounds as Group, so an unknown group gets an empty title instead of reading past
// the table.
std::string GroupCaption(int group) {
    return group > 0 && group < int(std::size(kGroupCaptions)) ? kGroupCaptions[group] : "";
}

// Strips the "Qor" prefix and the "Action" suffix, then puts a space before each upper-case letter
// after the first: "QorAddLocalVarAction" gives "Add Local Var". The cast keeps bytes above 0x7F
// valid for isupper.
std::string CaptionFromName(std::string_view name) {
    if (name.starts_with("Qor")) name.remove_prefix(3);
    if (name.ends_with("Action")) name.remove_suffix(6);
    std::string caption;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // Every capital starts a new word, so a run of capitals is spaced letter by letter; rows
        // whose name would read badly carry their own caption.
        if (i > 0 && std::isupper(static_cast<unsigned char>(c))) caption += ' ';
        caption += c;
    }
    return caption;
}

const std::vector<TCommandInfo>& CommandTable() {
    // A function-local static is built once, on the first call, and C++ makes that initialization
    // thread-safe; later calls return the same vector. Because it is never changed afterwards,
    // pointers from FindCommand stay valid for the rest of the program.
    static const std::vector<TCommandInfo> table = [] {
        std::vector<TCommandInfo> rows;
        // The fifth field is true for every row whose handling is not None, so it is derived and
        // cannot disagree with the handling.
        for (const TRow& r : kRows)
            rows.push_back({r.Name, r.Caption ? r.Caption : CaptionFromName(r.Name), r.Tag,
                            r.ShortCut, r.Handling != TCommandHandling::None, r.Handling});
        return rows;
    }();
    return table;
}

// Compares names without regard to case and returns the first match in table order, or null when
// no row has that name.
const TCommandInfo* FindCommand(std::string_view name) {
    for (const TCommandInfo& c : CommandTable())
        if (SameText(c.Name, name)) return &c;
    return nullptr;
}

// Returns the first row with that handling, or null. For a kind that several rows share, only the
// earliest is found: asking for EditingCommand gives QorAddProcedureAction, and asking for None
// gives QorMemberSearchBarAction.
const TCommandInfo* FindCommand(TCommandHandling handling) {
    for (const TCommandInfo& c : CommandTable())
        if (c.Handling == handling) return &c;
    return nullptr;
}

} // namespace wf
