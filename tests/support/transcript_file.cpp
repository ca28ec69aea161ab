/*
 * Matches server messages against expected JSON with patterns, rewrites expectations from what the
 * server sent, and lays transcripts out as text. MatchesExpected recurses through the value and
 * builds the path to the first mismatch as each level returns. Updated uses it to keep any subtree
 * that still matches and replace the rest. Laid prints a value on one line when it fits in kWidth
 * columns, otherwise one member a line, recursing deeper.
 */
#include "support/transcript_file.h"

namespace wf::test {

using nlohmann::json;
using nlohmann::ordered_json;

bool MatchesExpected(const json& expected, const json& actual, std::string& where) {
    if (expected == "<any>") return true;
    if (expected.is_string() && expected.get<std::string>().starts_with("<contains:")) {
        const std::string text = expected.get<std::string>();
        // substr(10, size - 11) drops the 10-character "<contains:" prefix and the final ">":
        // "<contains:x>", 12 characters, searches for "x".
        return actual.is_string() && actual.get<std::string>().find(
                                         text.substr(10, text.size() - 11)) != std::string::npos;
    }
    // This is a pattern only when "<includes>" is the sole key; the order of elements does not
    // matter, one element may satisfy several items, and extra elements are allowed.
    if (expected.is_object() && expected.size() == 1 && expected.contains("<includes>")) {
        if (!actual.is_array()) return false;
        for (const json& item : expected["<includes>"]) {
            bool found = false;
            for (const json& a : actual) {
                std::string ignored;
                if (MatchesExpected(item, a, ignored)) {
                    found = true;
                    break;
                }
            }
            if (!found) {
                where = " (no element matches " + item.dump() + ")";
                return false;
            }
        }
        return true;
    }
    if (expected.is_object()) {
        if (!actual.is_object()) return false;
        for (auto& [key, value] : expected.items()) {
            if (!actual.contains(key)) {
                where = "/" + key + " (missing)";
                return false;
            }
            if (!MatchesExpected(value, actual[key], where)) {
                where = "/" + key + where;
                return false;
            }
        }
        return true;
    }
    if (expected.is_array()) {
        if (!actual.is_array() || actual.size() != expected.size()) return false;
        for (size_t i = 0; i < expected.size(); ++i)
            if (!MatchesExpected(expected[i], actual[i], where)) {
                where = "/" + std::to_string(i) + where;
                return false;
            }
        return true;
    }
    // Scalars compare by value; nlohmann compares integers with floats numerically, so 1 matches
    // 1.0.
    return expected == actual;
}

namespace {

ordered_json Ordered(const json& value) {
    // json keeps its keys sorted, so a value taken from the server enters the transcript with its
    // keys in alphabetical order.
    return ordered_json::parse(value.dump());
}

// One expected value brought in line with the actual one, keeping what still matches.
ordered_json Updated(const ordered_json& expected, const json& actual) {
    std::string ignored;
    // MatchesExpected takes json, so the ordered expectation is reparsed; a match returns the
    // subtree as written, patterns included.
    if (MatchesExpected(json::parse(expected.dump()), actual, ignored)) return expected;
    const bool includes = expected.is_object() && expected.contains("<includes>");
    if (expected.is_object() && actual.is_object() && !includes) {
        ordered_json updated = ordered_json::object();
        for (auto& [key, value] : expected.items())
            if (actual.contains(key)) updated[key] = Updated(value, actual[key]);
        return updated;
    }
    if (expected.is_array() && actual.is_array() && expected.size() == actual.size()) {
        ordered_json updated = ordered_json::array();
        for (size_t i = 0; i < actual.size(); ++i)
            updated.push_back(Updated(expected[i], actual[i]));
        return updated;
    }
    return Ordered(actual);
}

constexpr size_t kWidth = 100;

std::string Scalar(const ordered_json& value) {
    return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

std::string Flat(const ordered_json& value) {
    if (value.is_object()) {
        std::string text = "{";
        for (auto& [key, member] : value.items())
            text += (text.size() > 1 ? ", " : "") + Scalar(key) + ": " + Flat(member);
        return text + "}";
    }
    if (value.is_array()) {
        std::string text = "[";
        for (const ordered_json& element : value)
            text += (text.size() > 1 ? ", " : "") + Flat(element);
        return text + "]";
    }
    return Scalar(value);
}

// `value` written at `indent`, after `used` columns of its line already taken.
std::string Laid(const ordered_json& value, size_t indent, size_t used) {
    std::string flat = Flat(value);
    // Scalars and empty values stay flat even past the width, since there is nothing to break.
    if (used + flat.size() <= kWidth || !value.is_structured() || value.empty()) return flat;
    // Members sit one space deeper than the closing bracket, so a top-level object's members start
    // at one space and its arrays' elements at two.
    const std::string inner(indent + 1, ' ');
    std::string text = value.is_object() ? "{\n" : "[\n";
    bool first = true;
    if (value.is_object()) {
        for (auto& [key, member] : value.items()) {
            const std::string head = inner + Scalar(key) + ": ";
            text += (first ? "" : ",\n") + head + Laid(member, indent + 1, head.size());
            first = false;
        }
    } else {
        for (const ordered_json& element : value) {
            text += (first ? "" : ",\n") + inner + Laid(element, indent + 1, inner.size());
            first = false;
        }
    }
    return text + "\n" + std::string(indent, ' ') + (value.is_object() ? "}" : "]");
}

} // namespace

ordered_json UpdatedExpectation(const ordered_json& expected, const json& actual) {
    ordered_json updated = ordered_json::array();
    // Messages are paired by position; expected ones past the server's count are dropped, and
    // extra ones from the server are appended whole.
    for (size_t i = 0; i < actual.size(); ++i)
        updated.push_back(i < expected.size() ? Updated(expected[i], actual[i])
                                              : Ordered(actual[i]));
    return updated;
}

std::string TranscriptText(const ordered_json& transcript) {
    return Laid(transcript, 0, 0) + "\n";
}

} // namespace wf::test
