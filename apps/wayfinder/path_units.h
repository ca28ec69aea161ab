#pragma once
// The units under the --path folders of `uses --complete`, read into a unit resolver.
#include <ostream>
#include <string>
#include <vector>

namespace wf {
class TModelUnitResolver;
}

namespace wf::cli {

// Adds the interface declarations of every unit under the folders (and their subfolders) to the
// resolver, with the include files each unit names spliced in, since units such as Classes and
// SysUtils declare most of their interface in include files. An include file is looked for in the
// including file's folder, then in the given folders and below them; files outside the given
// folders are not read. Problems with folders and units go to `err`.
void LoadUnitsUnder(const std::vector<std::string>& folders, TModelUnitResolver& resolver,
                    std::ostream& err);

} // namespace wf::cli
