#pragma once
// The system's commands (actions) in list order: name, caption, tag (tag div 100 is the command
// group of the explorer's command menus), default shortcut, and how this program carries the
// command out (the "live" ones); the others are known so that their key bindings survive.
#include "expert/shortcuts.h"

#include <string>
#include <string_view>
#include <vector>

namespace wf {

inline constexpr const char* kActionCategory = "Qor";
inline constexpr const char* kDefaultDoubleClickAction = "SyncRookExplorerAction";

// How this program carries a command out: not at all, as an editing command of the editing
// layer's registry (by action name), or as one of the server's own.
enum class TCommandHandling { None, EditingCommand, UndoLast, ShowExplorer, SyncExplorer };

struct TCommandInfo {
    std::string Name;
    std::string Caption;
    int Tag = 0;
    TShortCut DefaultShortCut = 0;
    bool Live = false;
    TCommandHandling Handling = TCommandHandling::None;

    // tag div 100 when that is a group of the group table, else 0.
    int Group() const;
};

// Every command, in list order.
const std::vector<TCommandInfo>& CommandTable();
// Null when no command has that name (compared without regard to case).
const TCommandInfo* FindCommand(std::string_view name);
// The first command carried out the way `handling` says; null when none is.
const TCommandInfo* FindCommand(TCommandHandling handling);
// The caption of a command group ("Sorting"); empty for group 0 and unknown groups.
std::string GroupCaption(int group);
// The words of an action name: "QorAddFieldAction" -> "Add Field".
std::string CaptionFromName(std::string_view name);

} // namespace wf
