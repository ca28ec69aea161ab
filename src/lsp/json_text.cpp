/*
 * Turns a nlohmann json value into compact text by walking it recursively. It writes nulls,
 * booleans, integers, strings, arrays and objects itself, and hands floating-point and any other
 * kind to nlohmann's dump. Strings that pass the UTF-8 check go to AppendJsonString; strings that
 * fail go to dump with the replace handler.
 */
#include "lsp/json_text.h"

#include <nlohmann/json.hpp>

#include "common/json_string.h"

#include <charconv>

namespace wf::lsp {

using nlohmann::json;

namespace {

// Whether `s` is valid UTF-8 (shortest forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        // n is the number of continuation bytes after the lead byte (0xE2 gives 2). A stray
        // continuation byte, an overlong lead (0xC0, 0xC1) or a lead above 0xF4 gives -1.
        int n = c >= 0xC2 && c <= 0xDF   ? 1
                : c >= 0xE0 && c <= 0xEF ? 2
                : c >= 0xF0 && c <= 0xF4 ? 3
                                         : -1;
        // Fails when fewer than n bytes follow the lead: with 0xE2 and one byte left, end - p is
        // 2, which is not more than n = 2.
        if (n < 0 || end - p <= n) return false;
        for (int i = 1; i <= n; ++i)
            if ((p[i] & 0xC0) != 0x80) return false;
        // Bounds on the second byte reject overlong three- and four-byte forms (E0, F0),
        // surrogates (ED) and code points above U+10FFFF (F4).
        if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] > 0x9F) ||
            (c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] > 0x8F))
            return false;
        p += n + 1;
    }
    return true;
}

void WriteString(const std::string& s, std::string& out) {
    if (!IsValidUtf8(s)) {
        // The replace handler turns each invalid sequence into U+FFFD, so the text matches what
        // dump would give.
        out += json(s).dump(-1, ' ', false, json::error_handler_t::replace);
        return;
    }
    AppendJsonString(out, s);
}

template <class T> void WriteNumber(T n, std::string& out) {
    // 24 bytes hold the longest int64 or uint64 text, which is 20 characters, so to_chars never
    // runs out of room.
    char digits[24];
    auto r = std::to_chars(digits, digits + sizeof digits, n);
    out.append(digits, r.ptr);
}

void Write(const json& v, std::string& out) {
    switch (v.type()) {
    case json::value_t::null: out += "null"; return;
    case json::value_t::boolean: out += v.get<bool>() ? "true" : "false"; return;
    case json::value_t::number_integer: WriteNumber(v.get<int64_t>(), out); return;
    case json::value_t::number_unsigned: WriteNumber(v.get<uint64_t>(), out); return;
    case json::value_t::string: WriteString(v.get_ref<const std::string&>(), out); return;
    case json::value_t::array: {
        out += '[';
        bool first = true;
        for (const json& item : v.get_ref<const json::array_t&>()) {
            if (!first) out += ',';
            first = false;
            Write(item, out);
        }
        out += ']';
        return;
    }
    case json::value_t::object: {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : v.get_ref<const json::object_t&>()) {
            if (!first) out += ',';
            first = false;
            WriteString(key, out);
            out += ':';
            Write(item, out);
        }
        out += '}';
        return;
    }
    default:
        // Floating-point numbers and the rest: as nlohmann writes them.
        out += v.dump(-1, ' ', false, json::error_handler_t::replace);
    }
}

} // namespace

std::string JsonText(const json& value) {
    std::string out;
    Write(value, out);
    return out;
}

} // namespace wf::lsp
