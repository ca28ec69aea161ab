// Feeds arbitrary bytes to the Pascal tokenizer in every comment mode; it must reach the end.
#include "common/text_loading.h"
#include "engine/tokens/pascal_tokenizer.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const uint8_t flags = data[0];
    std::string text = wf::DecodeSourceBytes(bytes).text;
    auto t = wf::TPascalTokenizer::CreateFromView(text);
    t->AcceptInvalid = true;
    t->ReportNumbers = flags & 1;
    t->TrackComments = flags & 2;
    t->DoubleQuoteStrings = flags & 4;
    t->CommentTextMode = static_cast<uint8_t>((flags >> 3) % 3);
    if (flags & 0x40) t->Mark();
    size_t guard = 0;
    while (t->NextToken() != wf::ttNone) {
        (void)t->Col();
        (void)t->TokenStartCol();
        if (++guard > text.size() + 16) __builtin_trap(); // every token consumes text
    }
    if (t->Marking()) (void)t->GetMarkedText(false);
    return 0;
}
