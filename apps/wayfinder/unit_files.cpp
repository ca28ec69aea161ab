#include "unit_files.h"

#include "common/folder_files.h"
#include "common/text.h"
#include "engine/parsers/explorer_registry.h"

#include <fstream>
#include <iostream>
#include <sys/stat.h>

namespace wf::cli {

namespace {

void AddFolder(const std::string& folder, TUnitFiles& units) {
    TFolderFiles found = FilesBelow(folder, [](const std::string& path) {
        return ExplorerRegistry().LanguageOfFile(path) == lanPascal;
    });
    units.Files.insert(units.Files.end(), std::make_move_iterator(found.Files.begin()),
                       std::make_move_iterator(found.Files.end()));
    units.Errors.insert(units.Errors.end(), std::make_move_iterator(found.Errors.begin()),
                        std::make_move_iterator(found.Errors.end()));
}

bool IsFolder(const std::string& name) {
    // A plain stat: a list names thousands of files, and a path object for each costs more than
    // the question.
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void AddName(const std::string& name, TUnitFiles& units) {
    if (IsFolder(name))
        AddFolder(name, units);
    else
        units.Files.push_back(name); // a file that cannot be read is reported when it is read
}

} // namespace

TUnitFiles CollectUnitFiles(const std::vector<std::string>& names, const std::string& listFile) {
    TUnitFiles units;
    for (const std::string& name : names) AddName(name, units);
    if (listFile.empty()) return units;
    std::ifstream file;
    std::istream* in = &std::cin;
    if (listFile != "-") {
        file.open(listFile);
        if (!file) {
            units.Errors.push_back("cannot read list " + listFile);
            return units;
        }
        in = &file;
    }
    for (std::string line; std::getline(*in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!TrimView(line).empty()) AddName(line, units);
    }
    return units;
}

} // namespace wf::cli
