#include "lsp/uri.h"

#include <cctype>

namespace wf::lsp {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only `s` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}

} // namespace

std::optional<std::string> FileNameOfUri(const std::string& uri) {
    if (!StartsWithNoCase(uri, "file://")) return std::nullopt;
    std::string rest = uri.substr(7);
    // "file:///path" has an empty authority; "file://localhost/path" names this machine.
    if (StartsWithNoCase(rest, "localhost/")) rest.erase(0, 9);
    if (rest.empty() || rest[0] != '/') return std::nullopt;
    // The query and fragment are cut before decoding, so an escaped '?' or '#' stays in the path.
    if (size_t cut = rest.find_first_of("?#"); cut != std::string::npos) rest.resize(cut);
    std::string path;
    path.reserve(rest.size());
    for (size_t i = 0; i < rest.size(); ++i) {
        int high = 0, low = 0;
        // A '%' without two hex digits after it is kept as it is.
        if (rest[i] == '%' && i + 2 < rest.size() && (high = HexValue(rest[i + 1])) >= 0 &&
            (low = HexValue(rest[i + 2])) >= 0) {
            char c = static_cast<char>(high * 16 + low);
            // An escape that decodes to a NUL byte makes the whole URI refused.
            if (c == '\0') return std::nullopt;
            path += c;
            i += 2;
        } else {
            path += rest[i];
        }
    }
    return path;
}

std::string UriOfFileName(const std::string& fileName) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : fileName) {
        // Each other byte, including each byte of a UTF-8 sequence, becomes %XX in upper-case hex;
        // a space becomes "%20".
        bool plain = c < 0x80 &&
                     (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~');
        if (plain) {
            uri += static_cast<char>(c);
            continue;
        }
        uri += '%';
        uri += kHex[c >> 4];
        uri += kHex[c & 15];
    }
    return uri;
}

} // namespace wf::lsp
