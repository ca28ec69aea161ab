#pragma once
// Loads source files into UTF-8: valid UTF-8 (with or without a byte-order mark) as it is,
// UTF-16 with a byte-order mark converted, anything else read as Windows-1252 (legacy ANSI
// sources), after a UTF-8 byte-order mark as well when the bytes that follow it are not UTF-8.
#include <cstdint>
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

// The most bytes a source file is read to: more than any unit holds, and a bound on what a file
// that grows without end (or a large file named by mistake) costs before it is refused.
inline constexpr uint64_t kMaxSourceFileBytes = uint64_t(2) << 30;

// Reads a whole file. Never throws; `error` names the reason ("No such file or directory", ...).
LoadResult LoadTextFile(const std::string& path, uint64_t limit = kMaxSourceFileBytes);

// Reads a regular file's raw bytes; returns false with an error text on failure. Anything else (a
// named pipe, a device, a folder) is refused without being read or waited for, and so is a file
// of more than `limit` bytes.
bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error,
                   uint64_t limit = kMaxSourceFileBytes);

// Why a file of this kind (`st_mode`) is not read: "not a regular file (a named pipe)", ...
std::string NotRegularFileError(unsigned mode);

// Which file a name leads to: replacing a file by renaming another over it changes this.
struct TFileIdentity {
    uint64_t Device = 0, Inode = 0;
    bool operator==(const TFileIdentity&) const = default;
};

// What the file being replaced must still be when the new one takes its place.
struct TExpectedFile {
    TFileIdentity Identity;
    std::string_view Bytes;
};

struct TAtomicWriteOptions {
    // When set, the file is replaced only if it is still this file with these bytes, checked
    // just before the rename; otherwise the write is refused and the file left as it is.
    const TExpectedFile* Expected = nullptr;
    // Remove the temporary files that writers of this file left behind when they were killed
    // (a writer that is still at work holds a lock on its own and is left alone).
    bool RemoveLeftovers = false;
};

// Writes a file atomically: a temporary file of an unpredictable name, created exclusively in the
// same folder, renamed over the target, and the folder synced. A symbolic link is followed to the
// file it names, which is the one replaced; the replacement keeps the owner, group and
// permissions of the file it replaces (refused when the owner or group cannot be kept). Other
// hard links to the replaced file keep its old content.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string& error,
                     const TAtomicWriteOptions& options = {});

// WriteFileAtomic for text produced piece by piece: the pieces go to the temporary file as they
// come (through a small buffer), so that a large file never sits in memory; Commit puts it in
// place. Without a successful Commit the target is left as it was.
class TAtomicFileWriter {
public:
    TAtomicFileWriter() = default;
    TAtomicFileWriter(const TAtomicFileWriter&) = delete;
    TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;
    ~TAtomicFileWriter();

    // What `options.Expected` points to must live until Commit, which checks it.
    bool Open(const std::string& path, std::string& error, const TAtomicWriteOptions& options = {});
    // After a failed write the rest is ignored and Commit answers the first error.
    void Write(std::string_view bytes);
    bool Commit(std::string& error);

private:
    void Flush();
    void WriteOut(std::string_view bytes);
    void Discard();

    int fd_ = -1;
    std::string path_, target_, tmp_, buffer_, error_;
    const TExpectedFile* expected_ = nullptr;
};

} // namespace wf
