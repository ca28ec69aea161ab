#include "parsed_file.h"

#include "engine/explorers/explorer_registry.h"

namespace wf::cli {

bool CheckPascalFileName(const std::string& file, std::ostream& err) {
    if (ExplorerRegistry().LanguageOfFile(file) == lanPascal) return true;
    err << "wayfinder: " << file << " is not a Delphi source file (wayfinder takes the extensions "
        << ExplorerRegistry().Options(lanPascal).FileExtensions() << ")\n";
    return false;
}

bool ParseFile(const std::string& file, TParsedFile& parsed, std::ostream& err) {
    if (!CheckPascalFileName(file, err)) return false;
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
