#pragma once
// Reading an edit buffer's whole text the way every caller does it.
#include <string>

namespace wf {

class IEditBuffer;
class IEditReader;

// Reads chunks of kEditReaderChunkSize bytes from position 0 until one comes back shorter.
// A reader answer below 0 or above the chunk size raises EVlmToolsException.
std::string ReadAllText(IEditReader& reader);
std::string ReadBufferText(IEditBuffer& buffer);

} // namespace wf
