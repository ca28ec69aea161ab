#pragma once
// The base protocol of JSON-RPC over a byte stream: a header block ("Content-Length: N", CRLF
// line ends, an empty line) followed by N bytes of JSON.
#include <istream>
#include <ostream>
#include <string>

namespace wf::lsp {

enum class TReadResult { Message, EndOfStream, BadHeader };

// Reads one message body. BadHeader when the headers carry no usable length; the stream is then
// positioned after the header block, so that the next message can still be read.
TReadResult ReadMessage(std::istream& in, std::string& body);
// Writes one message with its header and flushes.
void WriteMessage(std::ostream& out, const std::string& body);

} // namespace wf::lsp
