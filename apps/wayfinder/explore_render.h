#pragma once
// The explorer's views as text for people: the tree as an indented outline and the member list
// as aligned columns, with a little colour on a terminal.
#include <string>

namespace wf {
class TExplorerModel;
}

namespace wf::cli {

std::string RenderTree(const TExplorerModel& model, bool color);
std::string RenderMembers(const TExplorerModel& model, bool color);

} // namespace wf::cli
