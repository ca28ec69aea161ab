#pragma once
// Indexes into the explorer's shared image list. The tree's images are fixed because saved
// expansion keys ("text::image") depend on them; the member images are our own.
namespace wf::images {

inline constexpr int kModule = 1;
inline constexpr int kAncestor = 2;
inline constexpr int kMessages = 3; // + the level: 3 errors, 4 warnings, 5 hints
inline constexpr int kTypeBase = 6; // + the class kind; a designed form's class is 6
inline constexpr int kRegion = 51;
inline constexpr int kNameSpace = 61;
inline constexpr int kEnum = 63;
inline constexpr int kInterfaceRef = 73;
inline constexpr int kModuleSearch = 74;
inline constexpr int kModuleSubItem = 16;
inline constexpr int kPublicModuleSubItem = 19;

// Member rows.
inline constexpr int kField = 24;
inline constexpr int kConstant = 25;
inline constexpr int kClassVar = 26;
inline constexpr int kMethod = 27;
inline constexpr int kProcedure = 28;
inline constexpr int kConstructor = 29;
inline constexpr int kDestructor = 30;
inline constexpr int kProperty = 32;
inline constexpr int kEvent = 33;
inline constexpr int kResClause = 34;
inline constexpr int kDelegate = 35;
inline constexpr int kOtherType = 36;
inline constexpr int kSection = 37;
inline constexpr int kComponent = 48;
inline constexpr int kControl = 49;
inline constexpr int kEventHandler = 50;

// Row state images: a member's visibility, or a message's level.
inline constexpr int kVisibilityStateBase = 20; // + the visibility ordinal

} // namespace wf::images
