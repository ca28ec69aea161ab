/*
 * Pulls an edit buffer's whole UTF-8 text through its reader, chunk by chunk, checking each
 * answer; a buffer that offers no reader yields an empty text.
 */
#include "ide/buffer_text.h"

#include "common/exceptions.h"
#include "common/format.h"
#include "ide/edit_buffer.h"

#include <vector>

namespace wf {

std::string ReadAllText(IEditReader& reader) {
    std::string text;
    std::vector<char> chunk(kEditReaderChunkSize);
    int64_t position = 0;
    for (;;) {
        int got = reader.GetText(position, chunk.data(), kEditReaderChunkSize);
        if (got < 0 || got > kEditReaderChunkSize)
            throw EVlmToolsException(
                Format("Edit reader returned %d bytes at position %d", got, position));
        text.append(chunk.data(), static_cast<size_t>(got));
        position += got;
        // A text whose length is an exact multiple of the chunk size ends only on a later call
        // that answers fewer bytes, such as 0, which appends nothing.
        if (got < kEditReaderChunkSize) break;
    }
    return text;
}

std::string ReadBufferText(IEditBuffer& buffer) {
    auto reader = buffer.CreateReader();
    return reader ? ReadAllText(*reader) : std::string();
}

} // namespace wf
