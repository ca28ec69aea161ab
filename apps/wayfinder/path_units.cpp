#include "path_units.h"

#include "common/folder_files.h"
#include "common/text.h"
#include "common/text_loading.h"
#include "editing/pascal/uses/unit_resolver.h"
#include "engine/parsers/explorer_registry.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "engine/model/messages_item.h"
#include "engine/model/module_item.h"
#include "engine/tokens/include_splicer.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace wf::cli {

namespace fs = std::filesystem;

namespace {

// The 0-based line of the first syntax error, or -1.
int FirstErrorLine(const TMessagesItem& messages) {
    int first = -1;
    for (const auto& m : messages.MessageList())
        if (m.Severity == msError && (first < 0 || m.Line - 1 < first)) first = m.Line - 1;
    return first;
}

// Every file under the folders, by lower-cased file name, for include files that the compiler
// would find through its include path.
class TIncludeFiles {
public:
    void Add(const fs::path& file) { byName_[LowerCase(file.filename().string())].push_back(file); }
    void Sort() {
        for (auto& [name, files] : byName_) std::sort(files.begin(), files.end());
    }
    void AddRoot(const fs::path& root) { roots_.push_back(root); }

    bool Find(const std::string& written, const std::string& includingFile, std::string& path,
              std::string& text) const {
        std::string name = written;
        std::replace(name.begin(), name.end(), '\\', '/');
        std::vector<std::string> names{name};
        if (fs::path(name).extension().empty())
            for (const char* ext : {".inc", ".pas", ".pp"}) names.push_back(name + ext);
        const fs::path folder = fs::path(includingFile).parent_path();
        for (const std::string& n : names) {
            std::vector<fs::path> candidates{folder / n};
            for (const fs::path& root : roots_) candidates.push_back(root / n);
            // Below the folders, ignoring case; one in the including file's folder first.
            auto it = byName_.find(LowerCase(fs::path(n).filename().string()));
            if (it != byName_.end()) {
                for (const fs::path& f : it->second)
                    if (f.parent_path() == folder) candidates.push_back(f);
                candidates.insert(candidates.end(), it->second.begin(), it->second.end());
            }
            for (const fs::path& c : candidates)
                if (Read(c, path, text)) return true;
        }
        return false;
    }

private:
    bool Read(const fs::path& candidate, std::string& path, std::string& text) const {
        std::error_code ec;
        if (!fs::is_regular_file(candidate, ec)) return false;
        const fs::path file = fs::weakly_canonical(candidate, ec);
        if (ec || !Inside(file)) return false;
        LoadResult loaded = LoadTextFile(file.string());
        if (!loaded.decoded) return false;
        path = file.string();
        text = std::move(loaded.decoded->text);
        return true;
    }
    bool Inside(const fs::path& file) const {
        return std::any_of(roots_.begin(), roots_.end(), [&](const fs::path& root) {
            auto [r, f] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
            return r == root.end();
        });
    }

    std::vector<fs::path> roots_;
    std::map<std::string, std::vector<fs::path>> byName_;
};

} // namespace

void LoadUnitsUnder(const std::vector<std::string>& folders, TModelUnitResolver& resolver,
                    std::ostream& err) {
    TIncludeFiles files;
    std::vector<fs::path> units;
    for (const std::string& folder : folders) {
        // Every file counts, since an include file may have any name.
        const wf::TFolderFiles below = FilesBelow(folder, [](const std::string&) { return true; });
        for (const std::string& e : below.Errors) err << "wayfinder: " << e << "\n";
        std::error_code ec;
        const fs::path root = fs::weakly_canonical(folder, ec);
        if (ec || !fs::is_directory(root, ec)) continue;
        files.AddRoot(root);
        // Below the canonical folder, so that include files are found by their real folder.
        const size_t given = (fs::path(folder) / "").string().size();
        for (const std::string& found : below.Files) {
            const fs::path file = root / found.substr(given);
            files.Add(file);
            if (ExplorerRegistry().LanguageOfFile(found) == lanPascal) units.push_back(file);
        }
    }
    files.Sort();
    // In a fixed order, so that "declared by A, B" reads the same on every run.
    std::sort(units.begin(), units.end());
    const TIncludeLookup lookup = [&](const std::string& name, const std::string& including,
                                      std::string& path, std::string& text) {
        return files.Find(name, including, path, text);
    };
    int misread = 0;
    for (const fs::path& unit : units) {
        LoadResult loaded = LoadTextFile(unit.string());
        if (!loaded.decoded) continue;
        std::error_code ec;
        const std::string text =
            SpliceIncludes(loaded.decoded->text, fs::weakly_canonical(unit, ec).string(), lookup);
        TDelphiModuleExplorer explorer;
        // Read whole: a unit with initialization code is never taken for unused.
        explorer.Explore(nullptr, false, text);
        // Past a syntax error the parser may have read a class's members as the unit's own
        // declarations, and the unit would then be added for names such as Create or Count.
        const int firstError = FirstErrorLine(explorer.Messages());
        if (firstError >= 0) ++misread;
        resolver.AddModule(*explorer.TakeModule(), firstError);
    }
    if (misread > 0)
        err << "wayfinder: " << misread
            << " file(s) under --path have syntax errors; below the first error of each, "
               "completion uses only type declarations\n";
}

} // namespace wf::cli
