/*
 * Reads one source into its text, age and encoding flag. An unknown age or a failed read returns
 * early with empty text. Bytes that cannot be decoded set only the flag.
 */
#include "engine/cache/source_files.h"

#include "common/text_loading.h"
#include "engine/cache/cache_files.h"
#include "engine/cache/module_cache.h"

namespace wf {

namespace {

bool Decodable(std::string_view bytes) {
    // The byte-order marks FF FE and FE FF mean UTF-16. Such a file needs an even length, so 7
    // bytes fail.
    bool utf16 = bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                                       (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
    if (utf16) return bytes.size() % 2 == 0;
    return bytes.find('\0') == std::string_view::npos;
}

} // namespace

TSourceText ReadSourceFile(ICacheFiles& files, const std::string& fileName) {
    TSourceText source;
    source.Age = files.FileAge(fileName);
    std::string bytes, error;
    // A failed read still reports the age already fetched.
    if (source.Age == kUnknownFileAge || !files.ReadBytes(fileName, bytes, error)) return source;
    if (!Decodable(bytes)) {
        source.EncodingError = true;
        return source;
    }
    source.Text = DecodeSourceBytes(bytes).text;
    return source;
}

} // namespace wf
