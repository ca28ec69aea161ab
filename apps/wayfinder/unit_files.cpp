#include "unit_files.h"

#include "common/text.h"
#include "engine/explorers/explorer_registry.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace wf::cli {

namespace {

namespace fs = std::filesystem;

void AddFolder(const std::string& folder, TUnitFiles& units) {
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    std::vector<std::string> found;
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string path = it->path().string();
        if (ExplorerRegistry().LanguageOfFile(path) == lanPascal) found.push_back(std::move(path));
    }
    if (ec) units.Errors.push_back("cannot read folder " + folder + ": " + ec.message());
    std::sort(found.begin(), found.end());
    units.Files.insert(units.Files.end(), std::make_move_iterator(found.begin()),
                       std::make_move_iterator(found.end()));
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
