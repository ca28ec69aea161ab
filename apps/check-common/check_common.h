#pragma once
// What the corpus checkers share: the units of a code base and a parse that says whether it was
// clean.
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace wf {

class TModuleItem;

namespace check {

// The start of every checker: with no folder, prints "usage: <name> FOLDER..." and answers
// false; otherwise registers the Pascal parser and editor and runs `check` on every unit below
// the folders.
bool CheckUnits(int argc, char** argv, const char* name,
                const std::function<void(const std::string& path)>& check);

// "files: N (not parsed cleanly, left out: M)".
void PrintFileCounts(std::ostream& out, int files, int unclean);

// A whole unit, program or package: a file with one of the Pascal extensions of the explorer
// settings, but not an include file, which is a piece of one and does not parse on its own.
bool IsUnitFile(const std::string& path);

// The unit files below each folder (see FilesBelow), each folder's in name order; folders that
// cannot be read are named on the error stream.
std::vector<std::string> PascalFiles(int folderCount, char** folders);

// Parses a unit; `clean` tells whether the parser reported no error.
std::unique_ptr<TModuleItem> Parse(const std::string& text, bool& clean);

// A unit that parsed cleanly, read for a check; `files` counts the units read, `unclean` those
// left out because the parser reported an error. False when there is nothing to check.
struct TCleanUnit {
    std::string Text;
    std::unique_ptr<TModuleItem> Model;
};
bool LoadCleanUnit(const std::string& path, TCleanUnit& unit, int& files, int& unclean);

// Writes a text to a file, for looking at a failure; errors are ignored.
void WriteText(const std::string& path, const std::string& text);

// "<label>: <total>", then one line per reason with its count.
void PrintReasons(std::ostream& out, const std::string& label,
                  const std::map<std::string, int>& reasons);

} // namespace check
} // namespace wf
