#include "engine/cache/source_files.h"

#include "common/text_loading.h"
#include "engine/cache/module_cache.h"

#include <sys/stat.h>

namespace wf {

namespace {

bool Decodable(std::string_view bytes) {
    bool utf16 = bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                                       (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
    if (utf16) return bytes.size() % 2 == 0;
    return bytes.find('\0') == std::string_view::npos;
}

} // namespace

int64_t DiskFileAge(const std::string& fileName) {
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return kUnknownFileAge;
    return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

TSourceText ReadSourceFile(const std::string& fileName) {
    TSourceText source;
    source.Age = DiskFileAge(fileName);
    std::string bytes, error;
    if (source.Age == kUnknownFileAge || !ReadFileBytes(fileName, bytes, error)) return source;
    if (!Decodable(bytes)) {
        source.EncodingError = true;
        return source;
    }
    source.Text = DecodeSourceBytes(bytes).text;
    return source;
}

} // namespace wf
