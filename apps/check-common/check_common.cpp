/*
 * Lists the Pascal units below the folders or files a checker is given, reads and parses each one,
 * and prints the counts and reasons that the checkers share. A checker starts with CheckUnits or
 * ParseArguments, which register the Pascal parser and editor and then list the files through
 * PascalFiles and IsUnitFile. Each unit then goes through LoadCleanUnit, whose Parse reports
 * whether the parser raised an error.
 */
#include "check_common.h"

#include "common/folder_files.h"
#include "common/text.h"
#include "common/text_loading.h"
#include "editing/pascal/pascal_module_editor.h"
#include "engine/parsers/explorer_registry.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "engine/model/messages_item.h"
#include "engine/model/module_item.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace wf::check {

bool IsUnitFile(const std::string& path) {
    // A name must map to Pascal in the explorer registry and must not have the ".inc" extension;
    // both conditions are needed.
    return ExplorerRegistry().LanguageOfFile(path) == lanPascal &&
           !SameText(std::filesystem::path(path).extension().string(), ".inc");
}

std::vector<std::string> PascalFiles(int folderCount, char** folders) {
    return PascalFiles(std::vector<std::string>(folders, folders + folderCount));
}

std::vector<std::string> PascalFiles(const std::vector<std::string>& folders) {
    std::vector<std::string> files;
    for (size_t a = 0; a < folders.size(); ++a) {
        // A unit named on its own is checked as if its folder held only it.
        std::error_code error;
        // A path that is a regular file is kept only if it is a unit. Any other path, including
        // one whose status cannot be read, goes to FilesBelow, and that call's errors are printed.
        if (std::filesystem::is_regular_file(folders[a], error)) {
            if (IsUnitFile(folders[a])) files.push_back(folders[a]);
            continue;
        }
        TFolderFiles found = FilesBelow(folders[a], IsUnitFile);
        for (const std::string& e : found.Errors) std::cerr << e << "\n";
        files.insert(files.end(), found.Files.begin(), found.Files.end());
    }
    return files;
}

bool CheckUnits(int argc, char** argv, const char* name,
                const std::function<void(const std::string& path)>& check) {
    if (argc < 2) {
        std::cerr << "usage: " << name << " FOLDER...\n";
        return false;
    }
    // Registration comes before the file listing, because IsUnitFile asks the explorer registry
    // for each file's language.
    RegisterPascalExplorer();
    RegisterPascalEditor();
    for (const std::string& path : PascalFiles(argc - 1, argv + 1)) check(path);
    return true;
}

bool ParseArguments(int argc, char** argv, const char* name, std::vector<std::string>& folders,
                    unsigned& jobs) {
    jobs = DefaultJobCount();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // "-j" takes the next argument only when it is a positive number. So "-j 4 src" gives 4
        // jobs and the folder src, but "-j 0 src" keeps the default job count and makes "-j", "0"
        // and "src" three folders.
        if (a == "-j" && i + 1 < argc && std::atoi(argv[i + 1]) > 0)
            jobs = unsigned(std::atoi(argv[++i]));
        else
            folders.push_back(a);
    }
    if (folders.empty()) {
        std::cerr << "usage: " << name << " [-j N] FOLDER...\n";
        return false;
    }
    RegisterPascalExplorer();
    RegisterPascalEditor();
    return true;
}

void PrintFileCounts(std::ostream& out, int files, int unclean) {
    out << "files: " << files << " (not parsed cleanly, left out: " << unclean << ")\n";
}

// The explorer is local, so the module is taken out of it and the caller owns it. `clean` starts
// true and any msError message clears it.
std::unique_ptr<TModuleItem> Parse(const std::string& text, bool& clean) {
    TDelphiModuleExplorer explorer;
    explorer.Explore(nullptr, false, text);
    clean = true;
    for (const auto& m : explorer.Messages().MessageList())
        if (m.Severity == msError) clean = false;
    return explorer.TakeModule();
}

bool LoadCleanUnit(const std::string& path, TCleanUnit& unit, int& files, int& unclean) {
    LoadResult loaded = LoadTextFile(path);
    // A file that cannot be decoded is not counted in `files` and leaves `unit` untouched.
    if (!loaded.decoded) return false;
    ++files;
    // The text is moved into the unit before parsing, so the model's positions describe unit.Text.
    // The unit is filled even when the answer is false.
    unit.Text = std::move(loaded.decoded->text);
    bool clean = false;
    unit.Model = Parse(unit.Text, clean);
    if (!clean) ++unclean;
    return clean;
}

void WriteText(const std::string& path, const std::string& text) {
    // Binary mode writes the text byte for byte, with no newline translation.
    std::ofstream(path, std::ios::binary) << text;
}

void PrintReasons(std::ostream& out, const std::string& label,
                  const std::map<std::string, int>& reasons) {
    int total = 0;
    // The total is summed first because it is printed before the per-reason lines. These follow
    // the map's key order: for {"a": 2, "b": 1} the output is "label: 3", "  2  a", "  1  b".
    for (const auto& [reason, n] : reasons) total += n;
    out << label << ": " << total << "\n";
    for (const auto& [reason, n] : reasons) out << "  " << n << "  " << reason << "\n";
}

} // namespace wf::check
