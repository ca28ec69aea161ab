#pragma once
// Loads source files into UTF-8: valid UTF-8 (with or without a byte-order mark) as it is,
// UTF-16 with a byte-order mark converted, anything else read as Windows-1252 (legacy ANSI
// sources), after a UTF-8 byte-order mark as well when the bytes that follow it are not UTF-8.
#include <optional>
#include <string>
#include <string_view>

namespace wf {

enum class SourceEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Windows1252, Windows1252AfterBom };

const char* EncodingName(SourceEncoding e);

struct DecodedText {
    std::string text; // UTF-8, without byte-order mark
    SourceEncoding encoding = SourceEncoding::Utf8;
    // Why writing `text` back in `encoding` would not give the bytes read (UTF-16 with a lone
    // surrogate or an odd trailing byte); empty when it would.
    std::string lossReason;
};

DecodedText DecodeSourceBytes(std::string_view bytes);

// The bytes of UTF-8 text in `encoding`, with the byte-order mark that the encoding implies, so
// that a decoded file is written back byte for byte as it was read. Answers false with a reason
// (the line and the character) when a character has no representation in the encoding.
bool EncodeSourceText(std::string_view text, SourceEncoding encoding, std::string& bytes,
                      std::string& error);

struct LoadResult {
    std::optional<DecodedText> decoded;
    std::string error; // set when the file could not be read
};

// Reads a whole file. Never throws; `error` names the reason ("No such file or directory", ...).
LoadResult LoadTextFile(const std::string& path);

// Reads a file's raw bytes; returns false with an error text on failure.
bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error);

// Writes a file atomically: a temporary file in the same folder renamed over the target. A
// symbolic link is followed to the file it names, which is the one replaced; the replacement
// keeps the owner, group and permissions of the file it replaces (refused when the owner or group
// cannot be kept). Other hard links to the replaced file keep its old content.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string& error);

// WriteFileAtomic for text produced piece by piece: the pieces go to the temporary file as they
// come (through a small buffer), so that a large file never sits in memory; Commit puts it in
// place. Without a successful Commit the target is left as it was.
class TAtomicFileWriter {
public:
    TAtomicFileWriter() = default;
    TAtomicFileWriter(const TAtomicFileWriter&) = delete;
    TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;
    ~TAtomicFileWriter();

    bool Open(const std::string& path, std::string& error);
    // After a failed write the rest is ignored and Commit answers the first error.
    void Write(std::string_view bytes);
    bool Commit(std::string& error);

private:
    void Flush();
    void WriteOut(std::string_view bytes);
    void Discard();

    int fd_ = -1;
    std::string target_, tmp_, buffer_, error_;
};

} // namespace wf
