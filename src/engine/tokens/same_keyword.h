#pragma once
// Comparing a word of the source with a fixed ASCII word, without regard to case.
#include "common/text.h"
#include "common/utf8.h"

#include <string_view>

namespace wf {

// SameText(word, asciiWord), but a word of another length is turned down without folding unless
// it holds non-ASCII characters, which may fold to a different length.
inline bool SameAsciiWord(std::string_view word, std::string_view asciiWord) {
    // An ASCII character folds only to its own other case: a first one that differs decides.
    if (!word.empty() && !asciiWord.empty() && static_cast<unsigned char>(word[0]) < 0x80 &&
        AsciiLower(word[0]) != AsciiLower(asciiWord[0]))
        return false;
    if (word.size() == asciiWord.size()) return SameText(word, asciiWord);
    return !utf8::IsAscii(word) && SameText(word, asciiWord);
}

} // namespace wf
