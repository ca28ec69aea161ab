#include "parsed_file.h"

namespace wf::cli {

bool ParseFile(const std::string& file, TParsedFile& parsed, std::ostream& err) {
    parsed.Loaded = LoadTextFile(file);
    if (!parsed.Loaded.decoded) {
        err << "wayfinder: cannot read " << file << ": " << parsed.Loaded.error << "\n";
        return false;
    }
    if (parsed.Loaded.decoded->text.find('\0') != std::string::npos) {
        err << "wayfinder: " << file << " is not Pascal text: it holds NUL bytes\n";
        return false;
    }
    parsed.Explorer.Explore(nullptr, false, parsed.Loaded.decoded->text);
    return true;
}

} // namespace wf::cli
