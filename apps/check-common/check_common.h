#pragma once
// What the corpus checkers share: the units of a code base and a parse that says whether it was
// clean.
#include "host/ordered_runner.h"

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

// The arguments every checker takes: folders, and `-j N` anywhere among them for the number of
// threads (all cores by default). With no folder prints "usage: <name> [-j N] FOLDER..." and
// answers false; otherwise registers the Pascal parser and editor.
bool ParseArguments(int argc, char** argv, const char* name, std::vector<std::string>& folders,
                    unsigned& jobs);

// Every ".pas" and ".pp" file below the folders, sorted, and the units among the other names
// that are files; unreadable folders are passed over.
std::vector<std::string> PascalFiles(const std::vector<std::string>& folders);

// Like CheckUnits, on `-j N` threads: `check` makes one unit's result on a worker (given the
// unit's index in the list), and `merge` takes the results on the calling thread in the order of
// the files, so that whatever the number of threads the output is the same.
template <class TResult>
bool CheckUnitsInOrder(int argc, char** argv, const char* name,
                       const std::function<TResult(const std::string& path, size_t index)>& check,
                       const std::function<void(TResult& result)>& merge) {
    std::vector<std::string> folders;
    unsigned jobs = 1;
    if (!ParseArguments(argc, argv, name, folders, jobs)) return false;
    const std::vector<std::string> files = PascalFiles(folders);
    RunOrdered<TResult>(
        files.size(), jobs, [&](size_t i) { return check(files[i], i); },
        [&](size_t, TResult& result) { merge(result); });
    return true;
}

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
