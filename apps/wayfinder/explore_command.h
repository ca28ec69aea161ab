#pragma once
#include <ostream>
#include <string>

namespace CLI {
class App;
}

namespace wf {
class TRookOptions;
class TExplorerFormState;
class TSearchBarOptions;
} // namespace wf

namespace wf::cli {

struct TExploreArgs {
    std::string File;
    std::string Mode;       // code | sorted | hierarchy; empty: the stored option
    std::string Members;    // a node's text or path
    std::string Kinds;      // field,method,property,event,resclause
    std::string Visibility; // private,protected,public,published,...
    std::string Search;
    std::string At; // LINE:COL, 1-based
    bool Json = false;
    bool Color = false;
};

// `wayfinder explore FILE`: the explorer of one unit, its tree and the members of a node.
void AddExploreCommand(CLI::App& app, int& exitCode);

// 0 when done, 1 when the file cannot be read or what was asked for is not there, 2 on a bad
// option value.
int ExploreFile(const TExploreArgs& args, TRookOptions& options, TExplorerFormState& state,
                TSearchBarOptions& search, std::ostream& out, std::ostream& err);

} // namespace wf::cli
