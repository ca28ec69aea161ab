#pragma once
// What `sort` rewrites and what `check-sorting` reports are the same classes: the class-like
// types in the sorting options' scope whose members are not in their sorted order. Both commands
// go through here, so that a unit that `sort` leaves alone passes the check, and a class that the
// check reports is either sorted by `sort` or named by both with the reason it cannot be.
#include <string>
#include <vector>

namespace wf {

class TModuleItem;
class TPascalModuleEditor;

struct TSortRefusal {
    std::string Name; // the class, or the module for the module level
    int Line = 0;     // counted from 1
    int Col = 0;      // counted from 1
    std::string Reason;
};

// Sorts, bottom to top, the classes in scope that are not sorted (only `className` when it is
// given; raises EVlmToolsException when there is no such class), then the module level when the
// options include it. A class that cannot be sorted is left as it was and answered with why.
std::vector<TSortRefusal> SortUnsortedClasses(TModuleItem& module, TPascalModuleEditor& editor,
                                              const std::string& className = {});

// The same sort on a copy of `text`, whose model is `module` (its positions follow the copy):
// answers what a sort of the file would refuse, without writing anything.
std::vector<TSortRefusal> TrySortUnsortedClasses(const std::string& text, TModuleItem& module);

} // namespace wf
