/*
 * Message texts of member sorting; those with %s or %d are format strings whose arguments must
 * come in the order of their placeholders. In the refusals, the first %s takes the class name and
 * %d takes a line number.
 */
#pragma once
// The message texts of member sorting, each defined once and used as it stands.
namespace wf::sortmsg {

inline constexpr const char* kNothingToArrange = "Nothing to rearrange";
inline constexpr const char* kVariantRecords = "Variant Records cannot be rearranged";
inline constexpr const char* kNestedTypes = "Cannot sort/rearrange class containing nested types.";
inline constexpr const char* kIrregularRegions = "Sorting aborted: Irregular regions detected.";
// Takes two strings, written joined by a dot.
inline constexpr const char* kUnableToChangeToDefault =
    "Unable to change to default visibility (%s.%s). Check resorted source!";
// CheckSorted formats this with the class name and files it under kUnsortedCategory.
inline constexpr const char* kNotSorted = "%s is not sorted";
inline constexpr const char* kUnsortedCategory = "Unsorted classes";
inline constexpr const char* kAllSorted = "All classes in module are according to sorting scheme";
inline constexpr const char* kSelectMultipleMembers =
    "For sorting multiple members within the same class should be selected";
inline constexpr const char* kSameClassOnly = "Only members of the same class can be sorted";
inline constexpr const char* kClassesAndNamespacesOnly =
    "Only members of classes and namespaces can be sorted";
inline constexpr const char* kSelectedMembersCSharpOnly =
    "Sorting selected members is only available for C#";
// Refusals of this program: text that a rewrite of the body would lose or double.
inline constexpr const char* kSharedLines =
    "Cannot sort %s: members share lines with each other or with the class heading or end";
// The class name comes first, then the line number.
inline constexpr const char* kOrphanLine =
    "Cannot sort %s: line %d holds text that belongs to no member";
inline constexpr const char* kTextBetweenImplementations =
    "Cannot sort %s: line %d between its implementations holds other code or directives";
inline constexpr const char* kPrologInHeading =
    "Cannot sort %s: the text after its heading (an interface's GUID) is read as part of its first "
    "member";
inline constexpr const char* kTextBetweenDeclarations =
    "Cannot sort %s: line %d between its routine declarations holds other code or directives";
// The second %s takes a further string after the class name.
inline constexpr const char* kNoClosingSemicolon =
    "Cannot sort %s: a member without closing semicolon would no longer be the last (%s)";
// The %d is the line of the region whose members would keep their order.
inline constexpr const char* kRegionKeepsOrder =
    "Cannot sort %s: the members inside the region at line %d keep their order while "
    "SortInRegions is off";
// The %d is the line of the outer region, the one that holds further regions.
inline constexpr const char* kNestedRegionKeepsOrder =
    "Cannot sort %s: the region at line %d holds regions of its own, so its members keep their "
    "order";
inline constexpr const char* kBadFormattedClass = "Cannot sort %s: the class is badly formatted";

} // namespace wf::sortmsg
