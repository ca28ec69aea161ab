#include "parsed_file.h"

namespace wf::cli {

bool ParseFile(const std::string& file, TParsedFile& parsed, std::ostream& err) {
    parsed.Loaded = LoadTextFile(file);
    if (!parsed.Loaded.decoded) {
        err << "wayfinder: cannot read " << file << ": " << parsed.Loaded.error << "\n";
        return false;
    }
    parsed.Explorer.Explore(nullptr, false, parsed.Loaded.decoded->text);
    return true;
}

} // namespace wf::cli
