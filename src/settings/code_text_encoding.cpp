/*
 * Encoding folds a CR LF pair into a single \N, so a CR LF b and a LF b both become a\Nb, which
 * decodes to a, CR LF, b.
 */
#include "settings/code_text_encoding.h"

namespace wf {

std::string EncodeCodeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "\\N";
        } else {
            out += c;
        }
    }
    return out;
}

std::string DecodeCodeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A backslash as the very last character has no escape after it and is copied as is.
        if (c == '\\' && i + 1 < text.size()) {
            char next = text[i + 1];
            if (next == 'N') {
                out += "\r\n";
                ++i;
                continue;
            }
            if (next == '\\') {
                out += '\\';
                ++i;
                continue;
            }
        }
        out += c; // any other backslash stays as written
    }
    return out;
}

} // namespace wf
