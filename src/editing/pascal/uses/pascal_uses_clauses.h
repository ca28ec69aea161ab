#pragma once
// Editing the uses clauses of a Delphi unit (TPascalModuleEditor's formatting, adding, removing
// and moving of units, and the completion of a clause from the identifiers that lines use): the
// types those operations answer with.
#include <string>
#include <vector>

namespace wf {

// What happens to units that the implementation no longer needs.
enum TAutoFixMode { afmConfirm, afmEnabled, afmDisabled };

struct TUsesCompletion {
    std::vector<std::string> Added, Removed;
    // Units moved from the implementation clause up to the interface clause.
    std::vector<std::string> Moved;
    // One message per name that several units declare and none of them is used.
    std::vector<std::string> Ambiguous;
};

} // namespace wf
