#include "unit_files.h"

#include "common/folder_files.h"
#include "common/text.h"
#include "engine/explorers/explorer_registry.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace wf::cli {

namespace {

namespace fs = std::filesystem;

void AddFolder(const std::string& folder, TUnitFiles& units) {
    TFolderFiles found = FilesBelow(folder, [](const std::string& path) {
        return ExplorerRegistry().LanguageOfFile(path) == lanPascal;
    });
    units.Files.insert(units.Files.end(), std::make_move_iterator(found.Files.begin()),
                       std::make_move_iterator(found.Files.end()));
    units.Errors.insert(units.Errors.end(), std::make_move_iterator(found.Errors.begin()),
                        std::make_move_iterator(found.Errors.end()));
}

void AddName(const std::string& name, TUnitFiles& units) {
    std::error_code ec;
    if (fs::is_directory(name, ec))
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
