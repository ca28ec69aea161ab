/*
 * Checks a file's extension, loads and decodes the file, refuses text holding NUL bytes and parses
 * the rest with the Pascal explorer. The string form of ParseFile does the work, and the stream
 * form writes its message; each message is one whole line starting with "wayfinder:".
 */
#include "parsed_file.h"

#include "engine/parsers/explorer_registry.h"

namespace wf::cli {

namespace {

// Empty when the name has one of the Pascal source extensions.
std::string FileNameError(const std::string& file) {
    if (ExplorerRegistry().LanguageOfFile(file) == lanPascal) return {};
    // The list of accepted extensions comes from the registry's Pascal options, so the message
    // follows what the registry takes.
    return "wayfinder: " + file + " is not a Delphi source file (wayfinder takes the extensions " +
           ExplorerRegistry().Options(lanPascal).FileExtensions() + ")\n";
}

} // namespace

bool CheckPascalFileName(const std::string& file, std::ostream& err) {
    const std::string error = FileNameError(file);
    if (error.empty()) return true;
    err << error;
    return false;
}

bool ParseFile(const std::string& file, TParsedFile& parsed, std::string& error) {
    error = FileNameError(file);
    if (!error.empty()) return false;
    parsed.Loaded = LoadTextFile(file);
    if (!parsed.Loaded.decoded) {
        error = "wayfinder: cannot read " + file + ": " + parsed.Loaded.error + "\n";
        return false;
    }
    // Checked on the decoded text, after loading succeeded, so a NUL makes the file count as
    // binary rather than unreadable.
    if (parsed.Loaded.decoded->text.find('\0') != std::string::npos) {
        error = "wayfinder: " + file + " is not Pascal text: it holds NUL bytes\n";
        return false;
    }
    parsed.Explorer.Explore(nullptr, false, parsed.Loaded.decoded->text);
    return true;
}

bool ParseFile(const std::string& file, TParsedFile& parsed, std::ostream& err) {
    std::string error;
    if (ParseFile(file, parsed, error)) return true;
    err << error;
    return false;
}

} // namespace wf::cli
