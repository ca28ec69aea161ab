/*
 * Holds the property text conversions that are not written inline, plus lookup of a property by
 * name. Integers take an optional sign and a "$" hex prefix, booleans compare without case, and
 * doubles are written in shortest form. Characters are single UTF-8 code points. Every FromText
 * leaves its output untouched when it answers false.
 */
#include "settings/persistent.h"

#include "common/format.h"
#include "common/utf8.h"

#include <cmath>

namespace wf {

// Parsing goes through long long and is range-checked only after the sign is applied. For example,
// " -$1F " trims, takes the sign, switches to base 16, parses 31 and yields -31. "-2147483648"
// fits, while "2147483648" fails.
bool TPropCodec<int>::FromText(std::string_view s, int& v) {
    s = TrimView(s);
    int base = 10;
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (!s.empty() && s[0] == '$') {
        base = 16;
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    long long value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return false;
    v = static_cast<int>(value);
    return true;
}

bool TPropCodec<bool>::FromText(std::string_view s, bool& v) {
    s = TrimView(s);
    if (SameText(s, "True"))
        v = true;
    else if (SameText(s, "False"))
        v = false;
    else
        return false;
    return true;
}

std::string TPropCodec<double>::ToText(double v) {
    return ShortestText(v);
}

// Infinities and NaN are refused, so a stored value always converts back through ShortestText.
bool TPropCodec<double>::FromText(std::string_view s, double& v) {
    s = TrimView(s);
    double value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return false;
    v = value;
    return true;
}

std::string TPropCodec<char32_t>::ToText(char32_t v) {
    std::string out;
    utf8::Append(out, v);
    return out;
}

// The text is not trimmed, so a lone space is a valid character. "é" is two bytes but one code
// point, so it is accepted.
bool TPropCodec<char32_t>::FromText(std::string_view s, char32_t& v) {
    if (s.empty() || utf8::Length(s) != 1 || !utf8::IsValid(s)) return false;
    int len = 0;
    v = utf8::Decode(s, 0, len);
    return true;
}

// A linear scan that answers the first property whose name matches without regard to case.
const TPropertyInfo* FindProperty(const TPersistent& object, std::string_view name) {
    for (const TPropertyInfo& p : object.Properties())
        if (SameText(p.Name, name)) return &p;
    return nullptr;
}

} // namespace wf
