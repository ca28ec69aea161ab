#pragma once
// Reading a unit for a command: the file decoded and parsed, or one line on the error stream
// naming the file and why it could not be read.
#include "common/text_loading.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"

#include <ostream>
#include <string>

namespace wf::cli {

struct TParsedFile {
    LoadResult Loaded;
    TDelphiModuleExplorer Explorer;
};

// False (with the message written) when the file's extension is not one of the Pascal source
// extensions that every command takes.
bool CheckPascalFileName(const std::string& file, std::ostream& err);

// False (with the message written) when the file is not a Pascal source by its name, cannot be
// read or is not text (a file with NUL bytes is binary).
bool ParseFile(const std::string& file, TParsedFile& parsed, std::ostream& err);
// The same with the message (a whole line) in `error`, for the workers of a run over many files.
bool ParseFile(const std::string& file, TParsedFile& parsed, std::string& error);

} // namespace wf::cli
