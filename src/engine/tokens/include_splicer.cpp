#include "engine/tokens/include_splicer.h"

#include "common/text.h"

#include <cctype>
#include <set>

namespace wf {

namespace {

bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The file name of an include directive's body (the text between "{" and "}" or "(*" and "*)"),
// or empty when the body is not an include of a file.
std::string IncludedName(std::string_view body) {
    if (body.empty() || body[0] != '$') return {};
    size_t end = 1;
    while (end < body.size() && IsIdentChar(body[end])) ++end;
    const std::string name = UpperCase(std::string(body.substr(1, end - 1)));
    // "{$I+}" and "{$I-}" switch I/O checking; only a name after white space is a file.
    if ((name != "I" && name != "INCLUDE") || end == body.size() ||
        !std::isspace(static_cast<unsigned char>(body[end])))
        return {};
    std::string operand = Trim(std::string(body.substr(end)));
    if (operand.size() >= 2 && operand.front() == '\'') {
        const size_t close = operand.find('\'', 1);
        operand = operand.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    if (operand.size() > 2 && operand.front() == '%' && operand.back() == '%') return {};
    return operand;
}

struct TSplicer {
    const TIncludeLookup& lookup;
    int maxDepth;
    std::set<std::string> spliced;

    void Splice(std::string_view text, const std::string& fileName, int depth, std::string& out) {
        size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            size_t end = i + 1; // past the token that starts at i
            if (c == '\'') {
                end = text.find_first_of("'\n", i + 1);
                end = end == std::string_view::npos ? text.size() : end + 1;
            } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
                end = text.find('\n', i);
                if (end == std::string_view::npos) end = text.size();
            } else if (c == '{' || (c == '(' && i + 1 < text.size() && text[i + 1] == '*')) {
                const bool brace = c == '{';
                const size_t open = brace ? 1 : 2;
                size_t close = text.find(brace ? "}" : "*)", i + open);
                const bool closed = close != std::string_view::npos;
                if (!closed) close = text.size();
                end = closed ? close + (brace ? 1 : 2) : text.size();
                const std::string name = IncludedName(text.substr(i + open, close - i - open));
                if (closed && !name.empty() && depth < maxDepth &&
                    Include(name, fileName, depth, out)) {
                    i = end;
                    continue;
                }
            }
            out.append(text.substr(i, end - i));
            i = end;
        }
    }

    bool Include(const std::string& name, const std::string& fileName, int depth,
                 std::string& out) {
        std::string path, text;
        if (!lookup(name, fileName, path, text) || !spliced.insert(path).second) return false;
        Splice(text, path, depth + 1, out);
        out.push_back('\n'); // the last token of the file never runs into the text after it
        return true;
    }
};

} // namespace

std::string SpliceIncludes(std::string_view text, const std::string& fileName,
                           const TIncludeLookup& lookup, int maxDepth) {
    TSplicer splicer{lookup, maxDepth, {fileName}};
    std::string out;
    out.reserve(text.size());
    splicer.Splice(text, fileName, 0, out);
    return out;
}

} // namespace wf
