#pragma once
// Loads source files into UTF-8: valid UTF-8 (with or without a byte-order mark) as it is,
// UTF-16 with a byte-order mark converted, anything else read as Windows-1252 (legacy ANSI
// sources).
#include <optional>
#include <string>
#include <string_view>

namespace wf {

enum class SourceEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Windows1252 };

const char* EncodingName(SourceEncoding e);

struct DecodedText {
    std::string text; // UTF-8, without byte-order mark
    SourceEncoding encoding = SourceEncoding::Utf8;
};

DecodedText DecodeSourceBytes(std::string_view bytes);

struct LoadResult {
    std::optional<DecodedText> decoded;
    std::string error; // set when the file could not be read
};

// Reads a whole file. Never throws; `error` names the reason ("No such file or directory", ...).
LoadResult LoadTextFile(const std::string& path);

// Reads a file's raw bytes; returns false with an error text on failure.
bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error);

// Writes a file atomically: a temporary file in the same folder renamed over the target.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string& error);

} // namespace wf
