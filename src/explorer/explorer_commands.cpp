/*
 * Runs the explorer's commands by action name on the model's current selection. Execute compares
 * the name against each command in turn and calls a private helper; the helper reads the selected
 * item or container from the model, checks its kind, and then either returns a position for the
 * editor to go to or runs an editing step through the module editor. Every editing step goes
 * through Edit, which turns the editor's exceptions into a TCommandResult. Copy and paste share
 * clipboard_: the paste commands insert the text the last Copy left there. Names in kNotYet, and
 * any name not in either table, return a "not available yet" failure and change nothing.
 */
#include "explorer/explorer_commands.h"

#include "common/exceptions.h"
#include "editing/pascal/copy/pascal_entity_copier.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/sorting/pascal_class_sorting.h"
#include "editing/pascal/sorting/sorting_hints.h"
#include "editing/pascal/sorting/sorting_options.h"
#include "engine/model/member_items.h"
#include "engine/model/module_item.h"
#include "engine/model/proc_items.h"
#include "engine/model/type_items.h"
#include "explorer/class_tree_builder.h"
#include "explorer/explorer_model.h"

#include <algorithm>

namespace wf {

namespace {

// IsWired reports only these names as wired, and each has its own branch in Execute, even where
// that branch just explains what the command still needs.
constexpr std::string_view kWired[] = {
    "RefreshActionExecute",
    "LocateEditorPosActionExecute",
    "LocateDeclActionExecute",
    "LocateImplActionExecute",
    "LocateClassActionExecute",
    "SortCurrentActionExecute",
    "SortAllClassesActionExecute",
    "SortClassesAndModuleActionExecute",
    "NormalizeUsesClauseActionExecute",
    "CopyMembersActionExecute",
    "CopyClassActionExecute",
    "PasteMembersActionExecute",
    "PasteClassActionExecute",
    "AddProcActionExecute",
    "AddLocalProcActionExecute",
    "GotoAncestorActionExecute",
    "GotoReadMemberActionExecute",
    "GotoWriteMemberActionExecute",
    "AllMembersButtonClick",
    "RearrangeModeActionExecute",
    "RearrangeImplModeActionExecute",
    "FilterChange",
    "CheckSortingActionExecute",
};

// These names appear only in AllCommands; Execute sends each of them to its final "not available
// yet" failure.
constexpr std::string_view kNotYet[] = {
    "AddFieldActionExecute",
    "AddMethodActionExecute",
    "AddPropertyActionExecute",
    "AddEventActionExecute",
    "AddIndexerActionExecute",
    "AddResClauseActionExecute",
    "AddOperatorsActionExecute",
    "AddDelegateActionExecute",
    "AddDelegateFromMethodActionExecute",
    "AddClassActionExecute",
    "AddInterfaceActionExecute",
    "AddRecordActionExecute",
    "AddObjectActionExecute",
    "AddDescendantActionExecute",
    "EditMemberActionExecute",
    "EditClassActionExecute",
    "RenameMemberActionExecute",
    "RenameClassActionExecute",
    "DeleteMembersActionExecute",
    "DeleteClassActionExecute",
    "CutMembersActionExecute",
    "CutClassActionExecute",
    "PastePrototypeActionExecute",
    "CopyMembersToActionExecute",
    "MoveMembersToActionExecute",
    "ExtractClassActionExecute",
    "ExtractInterfaceActionExecute",
    "ExtractRecordActionExecute",
    "FactoryMethodActionExecute",
    "ParamObjectActionExecute",
    "MethodObjectActionExecute",
    "RenameParamActionExecute",
    "ChangeModifiersActionExecute",
    "ConvertMember",
    "UnwrapDeclarationActionExecute",
    "NormalizeLocalsActionExecute",
    "SortUnsortedClassesActionExecute",
    "RearrangeActionExecute",
    "MoveUpActionExecute",
    "MoveDownActionExecute",
    "GotoInheritedMethodActionExecute",
    "AddToHistoryActionExecute",
    "AddClassToHistoryActionExecute",
    "ToggleFavoriteActionExecute",
    "LastEditPositionActionExecute",
    "EraseAllFavoritesActionExecute",
    "EraseModuleFavoritesActionExecute",
    "UnitDependenciesActionExecute",
    "ModuleAnalyzerActionExecute",
    "ExcludeModuleActionExecute",
};

// Line stays at its default of -1, so a failure never moves the editor.
TCommandResult Fail(std::string message) {
    return {false, std::move(message)};
}

// A negative line means the item has no source position, so the command fails instead of returning
// a target.
TCommandResult GoTo(const TCodeItem& item) {
    if (item.LineNr() < 0) return Fail("The item has no position in the source");
    return {true, {}, item.LineNr(), item.ItemStartPos()};
}

// Runs an editing step and turns the editor's refusals into messages.
template <class F> TCommandResult Edit(TPascalModuleEditor* editor, F&& step) {
    // The step never runs without an editor, so each editing command refuses here and changes
    // nothing.
    if (!editor) return Fail("The module cannot be edited here");
    try {
        step();
        return {true, {}};
    } catch (const ENothingToArrange&) {
        return {true, "Nothing to sort"};
    } catch (const EAbort& e) {
        return Fail(e.what());
    } catch (const EVlmToolsException& e) {
        return Fail(e.what());
    }
}

} // namespace

const std::vector<std::string_view>& TExplorerCommands::AllCommands() {
    // Built once on first use: the wired names first, then the not-yet names, each in table order.
    static const std::vector<std::string_view> all = [] {
        std::vector<std::string_view> v(std::begin(kWired), std::end(kWired));
        v.insert(v.end(), std::begin(kNotYet), std::end(kNotYet));
        return v;
    }();
    return all;
}

bool TExplorerCommands::IsWired(std::string_view command) {
    // An exact, case-sensitive match against kWired only.
    return std::find(std::begin(kWired), std::end(kWired), command) != std::end(kWired);
}

TCommandResult TExplorerCommands::Execute(std::string_view command) {
    if (command == "RefreshActionExecute") {
        // Passing null replaces the model's stored parser messages, so the rebuilt tree has no
        // parser-messages node.
        model_.Refresh(model_.Module(), nullptr);
        return {true, {}};
    }
    if (command == "LocateDeclActionExecute") return LocateDeclaration(false);
    if (command == "LocateImplActionExecute") return LocateDeclaration(true);
    if (command == "LocateClassActionExecute") {
        TCodeItem* c = model_.SelectedContainer();
        return c ? GoTo(*c) : Fail(kNoValidMembers);
    }
    if (command == "SortCurrentActionExecute") return SortCurrent();
    if (command == "SortAllClassesActionExecute") return SortAllClasses(false);
    if (command == "SortClassesAndModuleActionExecute") return SortAllClasses(true);
    if (command == "NormalizeUsesClauseActionExecute") return NormalizeUses();
    if (command == "CopyMembersActionExecute") return Copy(false);
    if (command == "CopyClassActionExecute") return Copy(true);
    // Both names paste whatever this object's last Copy stored. If nothing has been copied yet,
    // the text is empty and Paste fails.
    if (command == "PasteMembersActionExecute" || command == "PasteClassActionExecute")
        return Paste(clipboard_);
    if (command == "GotoAncestorActionExecute") return GotoAncestor();
    if (command == "GotoReadMemberActionExecute") return GotoAccessMember(false);
    if (command == "GotoWriteMemberActionExecute") return GotoAccessMember(true);
    if (command == "AllMembersButtonClick") return AllMembers(false);
    if (command == "CheckSortingActionExecute") {
        if (!model_.SortingOptions) return Fail("No sorting options are set");
        return CheckSorting(*model_.SortingOptions);
    }
    if (command == "RearrangeModeActionExecute" || command == "RearrangeImplModeActionExecute") {
        // The command toggles: picking the active mode again returns to rmNormal, and picking the
        // other mode switches straight to it. For example, in rmRearrange,
        // RearrangeImplModeActionExecute gives rmRearrangeImpl.
        const TRearrangeMode mode =
            command == "RearrangeModeActionExecute" ? rmRearrange : rmRearrangeImpl;
        model_.SetRearrangeMode(model_.RearrangeMode() == mode ? rmNormal : mode);
        return {true, {}};
    }
    if (command == "FilterChange") {
        model_.FilterChange();
        return {true, {}};
    }
    // Execute has no arguments to pass, so these three fail here. AddProcedure is public and takes
    // its template directly.
    if (command == "LocateEditorPosActionExecute" || command == "AddProcActionExecute" ||
        command == "AddLocalProcActionExecute")
        return Fail(std::string(command) + " needs a position or a member description");
    return Fail(std::string(command) + " is not available yet");
}

TCommandResult TExplorerCommands::LocateDeclaration(bool implementation) {
    TCodeItem* item = model_.SelectedItem();
    if (!item) return Fail(kNoValidMembers);
    // For a routine, the implementation or declaration counterpart is used, falling back to the
    // routine itself when that counterpart is null. Other items go to their own position.
    if (InKinds(kRoutineKinds, item->Kind())) {
        auto* proc = static_cast<TProcItem*>(item);
        TProcItem* target = implementation ? (proc->ImplItem() ? proc->ImplItem() : proc)
                                           : (proc->DeclItem() ? proc->DeclItem() : proc);
        return GoTo(*target);
    }
    return GoTo(*item);
}

TCommandResult TExplorerCommands::SortCurrent() {
    TCodeItem* container = model_.SelectedContainer();
    // Only a container kind can be sorted, so a selected member's position alone is not enough.
    if (!container || !InKinds(kContainerKinds, container->Kind())) return Fail(kNoValidMembers);
    return Edit(editor_, [&] { editor_->DefaultSort(*container); });
}

TCommandResult TExplorerCommands::SortAllClasses(bool andModule) {
    TModuleItem* module = model_.Module();
    if (!module) return Fail(kNoValidMembers);
    std::vector<TCodeItem*> classes = TSortingHintsExtractor::ClassLikeTypes(*module);
    std::vector<std::string> skipped;
    // Errors from a single class are caught inside the step, so one class that fails does not stop
    // the others. std::runtime_error and its subclasses are recorded as "Name: reason". The module
    // sort only ignores ENothingToArrange, so any other error leaves the step and Edit turns it
    // into the result.
    TCommandResult result = Edit(editor_, [&] {
        // Bottom to top, so that the lines of the classes above stay where they are.
        for (auto it = classes.rbegin(); it != classes.rend(); ++it) {
            try {
                editor_->DefaultSort(**it);
            } catch (const ENothingToArrange&) {
            } catch (const std::runtime_error& e) {
                skipped.push_back((*it)->Name() + ": " + e.what());
            }
        }
        if (andModule) {
            try {
                editor_->DefaultSort(*module);
            } catch (const ENothingToArrange&) {
            }
        }
    });
    // The skipped lines are added whether or not the step succeeded, joined by newlines. On
    // success the message starts empty, giving "A: x\nB: y". After a failure they follow the error
    // text.
    for (const std::string& s : skipped) result.Message += (result.Message.empty() ? "" : "\n") + s;
    return result;
}

TCommandResult TExplorerCommands::NormalizeUses() {
    TCodeItem* item = model_.SelectedItem();
    std::vector<TUsesClause*> clauses;
    // A selected uses clause is normalised alone. Otherwise every uses clause that the module's
    // ForEachChild visits is normalised, and none found is a failure.
    if (item && item->Kind() == ckUses)
        clauses.push_back(static_cast<TUsesClause*>(item));
    else if (TModuleItem* module = model_.Module())
        module->ForEachChild([&](TCodeItem* c) {
            if (c->Kind() == ckUses) clauses.push_back(static_cast<TUsesClause*>(c));
        });
    if (clauses.empty()) return Fail("The module has no uses clause");
    return Edit(editor_, [&] {
        // The clauses are processed in reverse of the order they were collected, as the class sort
        // does.
        for (auto it = clauses.rbegin(); it != clauses.rend(); ++it)
            editor_->FormatUsesClause(**it, false);
    });
}

TCommandResult TExplorerCommands::Copy(bool wholeClass) {
    // Copying needs the module's text lines, which the constructor may have been given as null.
    if (!lines_) return Fail("The module's text is not available");
    TCodeItem* item = wholeClass ? model_.SelectedContainer() : model_.SelectedItem();
    if (!item || item->LineNr() < 0) return Fail(kNoValidMembers);
    // A whole-class copy also requires a type kind, so copying a namespace or the module as a
    // class is refused.
    if (wholeClass && !InKinds(kTypeKinds, item->Kind())) return Fail(kNoValidMembers);
    // The copier's output replaces the clipboard entirely rather than adding to it.
    clipboard_ = TPascalEntityCopier(*lines_).Copy({item});
    return {true, {}};
}

TCommandResult TExplorerCommands::Paste(const std::string& text) {
    TCodeItem* target = model_.SelectedContainer();
    if (!target || !InKinds(kContainerKinds, target->Kind()) || text.empty())
        return Fail(kNoValidMembers);
    int pasted = 0;
    TCommandResult r = Edit(editor_, [&] { pasted = PasteEntities(*editor_, target, text); });
    // A step that succeeded but pasted zero entities is reported as a failure. A failed step
    // returns Edit's result unchanged.
    if (r.Done && pasted == 0) return Fail("Nothing to paste");
    return r;
}

TCommandResult TExplorerCommands::AddProcedure(const TProcItem& templ) {
    TCodeItem* target = model_.SelectedContainer();
    // With no container selected, the procedure goes into the module.
    if (!target) target = model_.Module();
    if (!target) return Fail(kNoValidMembers);
    return Edit(editor_, [&] { editor_->AddProcedure(target, templ); });
}

TCommandResult TExplorerCommands::AddLocalVariable(const std::string& name,
                                                   const std::string& type) {
    TCodeItem* item = model_.SelectedItem();
    if (!item || !InKinds(kRoutineKinds, item->Kind())) return Fail(kNoMethodSelected);
    auto* routine = static_cast<TProcItem*>(item);
    // The local variable is added to the routine's implementation when it has one, otherwise to
    // the routine item itself.
    if (routine->ImplItem()) routine = routine->ImplItem();
    return Edit(editor_, [&] { editor_->AddLocalVar(*routine, name, type); });
}

TCommandResult TExplorerCommands::CheckSorting(const TPascalSortingOptions& options) {
    TModuleItem* module = model_.Module();
    if (!module) return Fail(kNoValidMembers);
    TMessagesItem& hints = model_.Hints();
    // The model's hints are cleared first, so only this check's messages remain in them.
    hints.ClearMessages();
    const int count = TSortingHintsExtractor(options).CheckSorted(*module, hints, true);
    // Unsorted classes still count as Done. Only the message tells the two outcomes apart.
    return {true,
            count ? std::to_string(count) + " classes are not sorted" : "All classes are sorted"};
}

TCommandResult TExplorerCommands::GotoAncestor() {
    TCodeItem* c = model_.SelectedContainer();
    if (!c || !InKinds(kTypeKinds, c->Kind()) || !model_.Module()) return Fail(kNoValidMembers);
    const std::string_view ancestor = static_cast<TClassItem*>(c)->Ancestor();
    // The ancestor is looked up by name among the module's types. The command succeeds only when
    // that type also has a tree node, so an ancestor outside the module fails.
    TTypeItem* type = model_.Module()->FindType(ancestor, kTypeKinds);
    TExplorerNode* node = type ? model_.Tree().FindByData(type) : nullptr;
    if (!node) return Fail("The ancestor is not in this module");
    // Selecting the node refills the member list before the editor moves.
    model_.SelectNode(node);
    return GoTo(*type);
}

TCommandResult TExplorerCommands::GotoAccessMember(bool write) {
    TCodeItem* item = model_.SelectedItem();
    if (!item || (item->Kind() != ckProperty && item->Kind() != ckEvent))
        return Fail(kNoValidMembers);
    // Events take the property cast as well, because both kinds provide ReadSpec and WriteSpec
    // here. An empty spec means no lookup is done.
    auto* property = static_cast<TPropertyItem*>(item);
    const std::string_view name = write ? property->WriteSpec() : property->ReadSpec();
    TCodeItem* owner = item->Owner();
    TCodeItem* member =
        owner && !name.empty() ? owner->FindChild(name, Kinds(ckField, ckMethod)) : nullptr;
    if (!member) return Fail("The access member is not in this module");
    // The list is refilled first, keeping its selection. If the access member is filtered out and
    // has no row, the list selection stays as it was, but the editor still moves.
    model_.FilterChange();
    int row = model_.List().IndexOf(member);
    if (row >= 0) model_.SelectRow(row);
    return GoTo(*member);
}

TCommandResult TExplorerCommands::AllMembers(bool invert) {
    auto& state = model_.FormState();
    auto kinds = state.MemberFilter();
    // Invert flips each kind inside kAllMemberKinds. For example, with only fields and methods
    // checked, the other kinds become checked and those two are cleared. Without invert, a full
    // set becomes empty and anything else becomes full. Execute always passes false.
    if (invert)
        kinds = TMemberKindSet::FromBits(~kinds.Bits() & kAllMemberKinds.Bits());
    else
        kinds = (kinds & kAllMemberKinds) == kAllMemberKinds ? TMemberKindSet{} : kAllMemberKinds;
    state.SetMemberFilter(kinds);
    model_.FilterChange();
    return {true, {}};
}

} // namespace wf
