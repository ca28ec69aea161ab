/*
 * Holds the framework's user-facing texts as inline constexpr C strings in wf::msg, so every file
 * that includes the header shares one definition. Texts containing %s or %d are format strings
 * whose placeholders are filled in order by the caller's formatter, as Format does in the module
 * editor. The other texts are shown as they stand. Line breaks inside a text are written as a
 * carriage return, either alone or followed by a line feed.
 */
#pragma once
// The message texts of the editing framework, each defined once and used as it stands.
namespace wf::msg {

// Designer
inline constexpr const char* kHidingComponentsUnsupported =
    "Hiding components unsupported in this designer";

// Commands of the module editors
inline constexpr const char* kNoEntityAtPosition = "No entity available at this position";
// BeginEdit raises this when neither force nor textOnly is set and no editor factory is registered
// for the module's language.
inline constexpr const char* kUnknownModuleType = "Cannot modify source for unknown module type";
inline constexpr const char* kNothingToMove = "Nothing to move";
// Splits the text into two lines with a lone carriage return.
inline constexpr const char* kEntitiesSurroundTarget =
    "Entities surrounding target entity.\rUnable to determine insertion position.";
inline constexpr const char* kVirtualItemNoLine = "Unable to update virtual item (no line number).";
inline constexpr const char* kCannotSelectMethodBody = "Cannot select method body at this position";
inline constexpr const char* kCannotExpandTemplate =
    "Cannot expand template: no method body at cursor position";
// ReverseLines raises this when the range spans fewer than two lines.
inline constexpr const char* kSelectLinesToReverse =
    "Please, select multiple lines of text to reverse";
inline constexpr const char* kCreationalWizardClassifier =
    "Cannot invoke creational wizard on this classifier";
// One %s placeholder, the kind of member being converted to.
inline constexpr const char* kNoMemberToConvert =
    "No class member found at this position to convert to %s";
// Two %s placeholders, filled in order: the source kind first, then the target kind.
inline constexpr const char* kConvertingNotSupported = "Converting %s into %s not supported";
inline constexpr const char* kConvertingMembersNotSupported =
    "Converting members into %s not supported.";
inline constexpr const char* kConvertingNotSupportedInContext =
    "Converting %s into %s not supported in this context";
// Each of these three takes the class name for its single %s.
inline constexpr const char* kCannotEditDesignerClass = "Cannot edit designer class %s.";
inline constexpr const char* kCannotDeleteDesignerClass = "Cannot delete designer class %s";
inline constexpr const char* kCannotRenameDesignerClass = "Cannot rename designer class %s.";
inline constexpr const char* kCannotDeleteComponents = "Cannot delete components";
inline constexpr const char* kCannotRenameComponents = "Cannot rename components";
inline constexpr const char* kDeletingComponentsBlocked = "Deleting Components is blocked";
// Takes the component name for its %s.
inline constexpr const char* kCannotEditComponent = "Cannot edit Component %s";
inline constexpr const char* kOnlyRenamingAllowed = "Only renaming is allowed.";
inline constexpr const char* kDeletingEventHandlersBlocked = "Deleting Event Handlers is blocked";
inline constexpr const char* kCannotRenameEventHandlers = "Cannot rename Event Handler methods";
inline constexpr const char* kCannotEditWiredHandler =
    "Cannot edit (wired) Event Handler method %s";
// Three lines separated by CR LF. The middle line's two %s placeholders are joined by a dot, so
// the caller passes two names in that order.
inline constexpr const char* kHandlerClearedInstead =
    "The IDE does not support deleting Event Handlers.\r\n"
    "Qor cleared %s.%s implementation instead.\r\n"
    "Save will let the IDE remove it.";
inline constexpr const char* kDelegateSignaturesOnly =
    "Only procedure and method signatures can be used to create delegates";
inline constexpr const char* kNoTextToExtract = "No text selected to extract";
inline constexpr const char* kNoMethodImplementationSelected = "No method implementation selected";
inline constexpr const char* kCannotExtractMethod = "Cannot extract method for this type";
inline constexpr const char* kExtractedCodeComment = "TODO: extracted code";
// Takes the class name for %s, and is worded as a yes/no question.
inline constexpr const char* kClassContainsDirectives =
    "Class %s contains compiler directives.\r\nSorting will erase these. Continue anyway?";
inline constexpr const char* kCannotCreateFactoryMethod =
    "Unable to create factory method in this classifier";
inline constexpr const char* kOnlyOnMethodImplementations =
    "Operation only allowed on method implementations";
inline constexpr const char* kDuplicateDefaultName =
    "Duplicate default name. Usually this should be changed";
// Three lines separated by CR LF.
inline constexpr const char* kWiredHandlersInDeletion =
    "Warning: Selection includes wired event handlers.\r\n"
    "Deleting wired event handlers can cause designer problems.\r\n"
    "Delete selected event handlers";
// Each takes one name or phrase for its %s.
inline constexpr const char* kRemovedFromSelection = "Removed %s from selection";
inline constexpr const char* kOperationBlockedFor = "Operation is blocked for %s";
inline constexpr const char* kComponentsAndOrEventHandlers = "Components and/or Event Handlers";
inline constexpr const char* kComponents = "Components";
inline constexpr const char* kCannotMixLanguagesInPaste =
    "Cannot mix source languages in paste operations";
// Takes the wizard name for its %s.
inline constexpr const char* kWizardLanguageUnsupported =
    "Wizard %s does not support this source language";
inline constexpr const char* kDeletingThisType = "Deleting this type";
inline constexpr const char* kEditingThisType = "Editing this type";
inline constexpr const char* kRenamingThisType = "Renaming this type";
inline constexpr const char* kNothingToEdit = "Nothing to edit at this position";
inline constexpr const char* kNothingToDelete = "Nothing to delete at this position";
inline constexpr const char* kClassifierTypeNotAllowed =
    "Operation not allowed on this classifier type";
// The %d placeholder needs an int argument, the member count.
inline constexpr const char* kDeleteSelectedMembers = "Delete selected members (%d)";
inline constexpr const char* kProvideDefaultValue = "provide default value";
// Ends with CR LF, so any text appended after it starts on a new line.
inline constexpr const char* kRenameParametersHeading = "Rename Parameters:\r\n";

// Checks of the base editor
inline constexpr const char* kBadFormattedOrCombined =
    "Operation not allowed on bad formatted or combined entity %s";
// CheckCanDelete raises the previous text, filled with the item name, for bad-format or combined
// items, and this one for structural kinds.
inline constexpr const char* kCannotDeleteEntity = "Cannot delete this entity";
// CheckCanMove raises these four in its order of checks: no item, no target, an unmovable kind,
// then a bad format or a missing line.
inline constexpr const char* kNothingSelectedToMove = "Nothing selected to move";
inline constexpr const char* kNoEntityInDirection = "No entity found in this direction";
inline constexpr const char* kCannotMoveEntityType = "Cannot move this type of entity";
inline constexpr const char* kCannotMoveBadFormatted =
    "Cannot move bad formatted or overlapping entities";
// NotImplemented fills %s with the feature name, or with kThisFunction when the name is empty.
inline constexpr const char* kNotImplemented = "%s is not implemented";
inline constexpr const char* kThisFunction = "This function";

// Options
inline constexpr const char* kPropertyCompletionQuestion =
    "Property Completion: Suggest accessor defaults for %s?";

// Host editing
inline constexpr const char* kExplorerNotInSync =
    "Explorer not in sync with modified source. Editing aborted";
inline constexpr const char* kBufferReadOnly =
    "Edit buffer is marked read only. Set to read/write to allow editing?";
// Both %d placeholders take ints, the line first and then the second number.
inline constexpr const char* kBadNulCharacter =
    "Qor cannot edit source.\rDelphi Editor Buffer contains bad #0 character in line %d : %d.";
inline constexpr const char* kUnableToSynchronize = "Unable to synchronize with IDE edit buffer";

} // namespace wf::msg
