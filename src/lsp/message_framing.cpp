/*
 * Reads and writes framed messages. ReadMessage takes header lines until the blank line that ends
 * a block, keeps the length from the last Content-Length header seen, then reads exactly that many
 * body bytes. WriteMessage writes the header and body and flushes. Header names match without
 * regard to case, and a trailing CR is dropped, so both CRLF and bare LF line ends are read.
 */
#include "lsp/message_framing.h"

#include <cctype>
#include <charconv>

namespace wf::lsp {

namespace {

// A header line without its line end; false at the end of the stream.
bool ReadHeaderLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    // getline has already removed the LF; removing the CR here lets a bare LF end a line as well.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

} // namespace

TReadResult ReadMessage(std::istream& in, std::string& body) {
    // Far above any real document, low enough that a bad length cannot exhaust memory.
    constexpr size_t kMaxLength = size_t(256) << 20;
    std::string line;
    // -1 means no usable length; a later Content-Length header replaces an earlier one, and a
    // malformed one resets it to -1.
    long long length = -1;
    bool sawHeader = false;
    while (true) {
        if (!ReadHeaderLine(in, line)) return TReadResult::EndOfStream;
        if (line.empty()) {
            if (sawHeader) break;
            continue; // stray blank lines between messages
        }
        sawHeader = true;
        constexpr std::string_view kLength = "content-length:";
        if (StartsWithNoCase(line, kLength)) {
            size_t at = kLength.size();
            while (at < line.size() && line[at] == ' ') ++at;
            long long value = -1;
            auto [end, ec] = std::from_chars(line.data() + at, line.data() + line.size(), value);
            // The rest of the line must be only the number, so "12x" or "12 " gives -1; from_chars
            // accepts "-5", which the check below rejects.
            length = (ec == std::errc() && end == line.data() + line.size()) ? value : -1;
        }
    }
    // The limit is 256 MiB; on this path no body byte has been read.
    if (length < 0 || size_t(length) > kMaxLength) return TReadResult::BadHeader;
    body.resize(size_t(length));
    in.read(body.data(), length);
    // A body cut short by the end of the stream counts as the end, not as a message.
    if (in.gcount() != length) return TReadResult::EndOfStream;
    return TReadResult::Message;
}

void WriteMessage(std::ostream& out, const std::string& body) {
    // The length is the body's byte count, as the reader expects.
    out << "Content-Length: " << body.size() << "\r\n\r\n" << body;
    out.flush();
}

} // namespace wf::lsp
