#include "expert/command_table.h"

#include "common/text.h"

#include <cctype>

namespace wf {

namespace {

constexpr TShortCut Ctrl = kCtrlMask, Shift = kShiftMask, Alt = kAltMask;

struct TRow {
    const char* Name;
    const char* Caption; // null: the words of the name
    int Tag;
    TShortCut ShortCut;
    bool Live;
};

// The list order is the order of the command menus and of the key-bindings list.
constexpr TRow kRows[] = {
    {"ShowRookExplorerAction", "Vellum Wayfinder", 100, 0, true},
    {"SyncRookExplorerAction", nullptr, 100, Ctrl | Shift | Alt | 'E', true},
    {"QorMemberSearchBarAction", nullptr, 150, Ctrl | Alt | '1', false},
    {"QorModuleSearchAction", nullptr, 150, 0, false},
    {"QorSourceIndexerAction", nullptr, 200, Ctrl | Shift | Alt | 'S', false},
    {"QorShowSourceIndexerAction", nullptr, 200, 0, false},
    {"QorFindInFileAction", nullptr, 205, Ctrl | Shift | Alt | 'F', false},
    {"QorNextIndexerMatchAction", nullptr, 210, Shift | Alt | (kKeyF1 + 7), false},
    {"QorPrevIndexerMatchAction", nullptr, 210, Shift | Alt | (kKeyF1 + 6), false},
    {"QorAddClassAction", nullptr, 300, 0, false},
    {"QorAddInterfaceAction", nullptr, 300, 0, false},
    {"QorAddStructAction", "Add Record", 300, 0, false},
    {"QorAddDescendantAction", nullptr, 300, 0, false},
    {"QorAddFieldAction", nullptr, 310, Ctrl | Alt | 'F', false},
    {"QorAddMethodAction", nullptr, 310, Ctrl | Alt | 'M', false},
    {"QorAddPropertyAction", nullptr, 310, Ctrl | Alt | 'P', false},
    {"QorAddIndexerAction", nullptr, 310, Ctrl | Alt | 'I', false},
    {"QorAddEventAction", nullptr, 310, Ctrl | Alt | 'E', false},
    {"QorAddOperatorsAction", nullptr, 320, 0, false},
    {"QorAddProcedureAction", nullptr, 330, 0, true},
    {"QorAddDelegateAction", nullptr, 340, Ctrl | Alt | 'D', false},
    {"QorDelegateFromMethodAction", nullptr, 340, 0, false},
    {"QorAddLocalVarAction", nullptr, 350, Ctrl | 'L', true},
    {"QorAddExplainingVarAction", nullptr, 350, Shift | Alt | 'L', false},
    {"QorAddParamAction", nullptr, 360, Shift | Alt | 'P', false},
    {"QorCutEntityAction", nullptr, 400, Ctrl | Alt | 'X', false},
    {"QorCopyEntityAction", nullptr, 400, Ctrl | Alt | 'C', true},
    {"QorPasteEntityAction", nullptr, 400, Ctrl | Alt | 'V', true},
    {"QorPastePrototypeAction", nullptr, 400, 0, false},
    {"QorSelectCutAction", nullptr, 410, Ctrl | 'X', false},
    {"QorSelectCopyAction", nullptr, 410, Ctrl | 'C', false},
    {"QorSelectPasteAction", nullptr, 410, Ctrl | Shift | Alt | 'V', false},
    {"QorEditEntityAction", nullptr, 100, Ctrl | 'E', false},
    {"QorDeleteEntityAction", nullptr, 100, Ctrl | Shift | kKeyDelete, false},
    {"QorUndoLastAction", nullptr, 100, Ctrl | Alt | 'Z', true},
    {"QorNavigateUpAction", nullptr, 500, Ctrl | Shift | kKeyUp, false},
    {"QorNavigateDownAction", nullptr, 500, Ctrl | Shift | kKeyDown, false},
    {"QorPreviousEntityAction", nullptr, 510, Ctrl | Alt | kKeyUp, false},
    {"QorNextEntityAction", nullptr, 510, Ctrl | Alt | kKeyDown, false},
    {"QorMoveUpAction", nullptr, 520, Ctrl | Shift | Alt | kKeyUp, false},
    {"QorMoveDownAction", nullptr, 520, Ctrl | Shift | Alt | kKeyDown, false},
    {"QorMoveSelectionUpAction", nullptr, 520, Shift | Alt | kKeyUp, false},
    {"QorMoveSelectionDownAction", nullptr, 520, Shift | Alt | kKeyDown, false},
    {"QorFindIdentNextAction", nullptr, 530, Shift | Alt | kKeyRight, false},
    {"QorFindIdentPrevAction", nullptr, 530, Shift | Alt | kKeyLeft, false},
    {"QorCustomIdentSearchAction", nullptr, 530, Shift | Alt | kKeyHome, false},
    {"QorRelatedClassesAction", nullptr, 540, 0, false},
    {"QorToggleFavoriteAction", nullptr, 550, 0, false},
    {"QorAddToHistoryAction", nullptr, 550, Ctrl | 'H', false},
    {"QorGlobalHistoryAction", nullptr, 560, Ctrl | kKeyBackQuote, false},
    {"QorHistoryBackAction", nullptr, 560, 0, false},
    {"QorBackToEditPositionAction", nullptr, 570, Ctrl | Alt | kKeyLeft, false},
    {"QorEmbraceWithTemplateAction", "Surround With Template", 600, Ctrl | Alt | 'A', true},
    {"QorTryFinallyWizardAction", nullptr, 600, Ctrl | Alt | 'J', false},
    {"QorDefaultBlockWizardAction", nullptr, 600, Ctrl | Shift | 'B', false},
    {"QorMultiLineSurroundAction", nullptr, 600, 0, false},
    {"QorSurroundWidthParenthesesAction", nullptr, 600, Shift | Alt | '9', false},
    {"QorSyncDeclImplAction", nullptr, 570, Ctrl | Alt | 'Y', true},
    {"QorExtractMethodAction", nullptr, 700, 0, false},
    {"QorExtractPropertyAction", nullptr, 700, Shift | Alt | 'X', false},
    {"QorApplyClassTemplateAction", nullptr, 700, 0, false},
    {"QorRenameLocalAction", "Rename in Scope...", 710, Ctrl | Alt | 'L', false},
    {"QorRenameParamAction", nullptr, 710, 0, false},
    {"QorConvertToFieldAction", nullptr, 720, 0, false},
    {"QorConvertToMethodAction", nullptr, 720, 0, false},
    {"QorConvertToPropertyAction", nullptr, 720, 0, false},
    {"QorConvertConstAction", nullptr, 720, Ctrl | Alt | 'N', false},
    {"QorDefaultSortClassAction", nullptr, 800, 0, true},
    {"QorDefaultSortMembersAction", nullptr, 800, 0, false},
    {"QorDefaultSortAllClassesAction", nullptr, 800, 0, true},
    {"QorRearrangeMembersAction", nullptr, 810, 0, false},
    {"QorSortImplementationLikeInterfaceAction", nullptr, 810, 0, true},
    {"QorNormalizeLocalsAction", nullptr, 820, 0, false},
    {"QorNormalizeLocalsModuleAction", nullptr, 820, 0, false},
    {"QorNormalizeUsesAction", nullptr, 830, Ctrl | Alt | 'U', true},
    {"QorNormalizeUsesAlternateAction", nullptr, 830, 0, true},
    {"QorSortTextAction", nullptr, 830, 0, false},
    {"QorUseUnitAction", "Use...", 900, Ctrl | 'U', true},
    {"QorOpenUnitAction", nullptr, 900, Ctrl | (kKeyF1 + 11), false},
    {"QorLocateTypeAction", nullptr, 910, Shift | Alt | 'T', false},
    {"QorAttributesWizardAction", nullptr, 920, 0, false},
    {"QorCreationalWizardAction", nullptr, 920, 0, false},
    {"QorShowEventHandlersAction", nullptr, 930, 0, false},
    {"QorImportAssemblyAction", nullptr, 940, 0, false},
    {"QorCommentEntityAction", nullptr, 1000, Ctrl | Shift | 'Q', false},
    {"QorCommentSelectionAction", "Toggle Comment Selection", 1000, 0, false},
    {"QorSelectMethodBodyAction", nullptr, 1010, 0, false},
    {"QorReverseAssignmentAction", nullptr, 1010, Shift | Alt | 'R', false},
    {"QorDuplicateLinesAction", nullptr, 1020, Ctrl | Shift | Alt | 'D', true},
    {"QorReverseLinesAction", nullptr, 1020, 0, true},
    {"QorCodeAlignmentAction", "Align Code", 1030, 0, false},
    {"QorFmtResWordsAction", "Format Reserved Words", 1030, 0, false},
    {"QorExpandTabsAction", "Untabify", 1040, 0, false},
    {"QorOptimalFillTabsAction", "Tabify", 1040, 0, false},
    {"QorWhiteSpaceWizardAction", "Trim white space", 1040, 0, false},
    {"QorCodeToStringWizardAction", nullptr, 950, 0, false},
    {"QorPopupmenuAction", "Qor Popup Menu", 0, Ctrl | Shift | Alt | 'X', false},
    {"QorPropertiesAction", "Properties...", 0, 0, false},
    {"QorFindComponentRefsAction", "Find selected Component", 960, Shift | Alt | 'F', false},
    {"QorLiveDocAction", nullptr, 0, 0, false},
    {"QorResourceStringAction", nullptr, 950, Ctrl | Alt | 'R', false},
    {"QorModuleStringWizard", nullptr, 950, 0, false},
    {"QorMultiFileStringWizardAction", nullptr, 950, 0, false},
    {"QorCloseAllAction", "Close all other files", 0, 0, false},
    {"QorUnitDependenciesAction", nullptr, 960, 0, false},
    {"QorModuleAnalyzerAction", nullptr, 960, 0, false},
    {"QorAcceleratorWizardAction", nullptr, 0, 0, false},
    {"QorShortcutWizardAction", nullptr, 0, 0, false},
    {"QorEditorSearchBarAction", nullptr, 150, 0, false},
    {"QorWithConverterAction", "Convert with statement", 720, Shift | Alt | 'W', false},
    {"QorHideNonVisualsAction", nullptr, 0, 0, false},
    {"QorShowNonVisualsAction", nullptr, 0, 0, false},
    {"QorPackageClassesReportAction", nullptr, 0, 0, false},
    {"QorComponentNameAction", "Insert Component Name", 0, Ctrl | Shift | Alt | 'I', false},
    {"QorSyncEditAction", "Sync Edit Method", 0, Ctrl | Shift | Alt | 'J', false},
};

constexpr const char* kGroupCaptions[] = {
    "",         "Explorer", "Indexer", "Add Member", "Clipboard", "Navigation",
    "Surround", "Refactor", "Sorting", "Tools",      "Text",
};

} // namespace

int TCommandInfo::Group() const {
    const int group = Tag / 100;
    return group > 0 && group < int(std::size(kGroupCaptions)) ? group : 0;
}

std::string GroupCaption(int group) {
    return group > 0 && group < int(std::size(kGroupCaptions)) ? kGroupCaptions[group] : "";
}

std::string CaptionFromName(std::string_view name) {
    if (name.starts_with("Qor")) name.remove_prefix(3);
    if (name.ends_with("Action")) name.remove_suffix(6);
    std::string caption;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (i > 0 && std::isupper(static_cast<unsigned char>(c))) caption += ' ';
        caption += c;
    }
    return caption;
}

const std::vector<TCommandInfo>& CommandTable() {
    static const std::vector<TCommandInfo> table = [] {
        std::vector<TCommandInfo> rows;
        for (const TRow& r : kRows)
            rows.push_back({r.Name, r.Caption ? r.Caption : CaptionFromName(r.Name), r.Tag,
                            r.ShortCut, r.Live});
        return rows;
    }();
    return table;
}

const TCommandInfo* FindCommand(std::string_view name) {
    for (const TCommandInfo& c : CommandTable())
        if (SameText(c.Name, name)) return &c;
    return nullptr;
}

} // namespace wf
