#pragma once
// What the corpus checkers share: the units of a code base and a parse that says whether it was
// clean.
#include <memory>
#include <string>
#include <vector>

namespace wf {

class TModuleItem;

namespace check {

// Every ".pas" and ".pp" file below the folders, sorted; unreadable folders are passed over.
std::vector<std::string> PascalFiles(int folderCount, char** folders);

// Parses a unit; `clean` tells whether the parser reported no error.
std::unique_ptr<TModuleItem> Parse(const std::string& text, bool& clean);

} // namespace check
} // namespace wf
