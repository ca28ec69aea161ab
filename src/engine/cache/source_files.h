#pragma once
// Reading module sources from disk for the cache: the text, the file's age and whether the
// bytes could be decoded at all.
#include <cstdint>
#include <string>

namespace wf {

class ICacheFiles;
struct TSourceText;

// The text of a file (UTF-8, UTF-16 with byte-order mark, else Windows-1252). A file holding
// NUL bytes without a UTF-16 byte-order mark, or a UTF-16 file of an odd length, cannot be
// decoded: the text stays empty and the encoding error is set. A missing file gives empty text
// and age -1.
TSourceText ReadSourceFile(ICacheFiles& files, const std::string& fileName);

} // namespace wf
