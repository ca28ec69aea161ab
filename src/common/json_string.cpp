/*
 * Escapes a string into JSON by appending unchanged runs whole and writing an escape only for a
 * quote, a backslash or a byte below 0x20.
 */
#include "common/json_string.h"

namespace wf {

void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    size_t plain = 0; // start of the run not yet appended
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Bytes from 0x80 up pass as they are, so multi-byte UTF-8 is copied unchanged.
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text, plain, i - plain);
        plain = i + 1;
        out += '\\';
        switch (c) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '\b': out += 'b'; break;
        case '\f': out += 'f'; break;
        case '\n': out += 'n'; break;
        case '\r': out += 'r'; break;
        case '\t': out += 't'; break;
        default:
            out += "u00";
            // For example, 0x1B gives u001b.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    out.append(text, plain);
    out += '"';
}

} // namespace wf
