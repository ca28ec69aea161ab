/*
 * Expands "$(NAME)" references by scanning for each "$(" and the next ")". Search paths are turned
 * into slash-separated, trimmed entries made absolute against a base directory, using that
 * expansion on each entry.
 */
#include "ide/ide_variables.h"

#include "common/text.h"

#include <algorithm>
#include <filesystem>

namespace wf {

std::string ExpandVariables(const std::string& text, const TVariableLookup& lookup) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t start = text.find("$(", i);
        // Text after the last complete reference, including an unclosed "$(", is copied unchanged
        // by the append after the loop.
        if (start == std::string::npos) break;
        size_t end = text.find(')', start + 2);
        if (end == std::string::npos) break;
        out.append(text, i, start - i);
        std::string name = text.substr(start + 2, end - start - 2);
        std::optional<std::string> value = lookup ? lookup(name) : std::nullopt;
        if (value)
            out += *value;
        else
            out.append(text, start, end + 1 - start);
        // Scanning resumes after the ")", so a substituted value is never rescanned: with NAME
        // mapped to "$(X)", "a$(NAME)b" gives "a$(X)b".
        i = end + 1;
    }
    out.append(text, i, std::string::npos);
    return out;
}

std::vector<std::string> ExpandSearchPath(const std::string& path, const TVariableLookup& lookup,
                                          const std::string& baseDir) {
    std::vector<std::string> result;
    for (const std::string& raw : Split(path, ';')) {
        std::string entry = Trim(ExpandVariables(Trim(raw), lookup));
        if (entry.empty()) continue;
        std::replace(entry.begin(), entry.end(), '\\', '/');
        std::filesystem::path p(entry);
        if (!baseDir.empty() && p.is_relative())
            p = (std::filesystem::path(baseDir) / p).lexically_normal();
        std::string s = p.generic_string();
        // Drops one trailing slash unless the path is just "/", so "C:/lib/" becomes "C:/lib".
        if (s.size() > 1 && s.back() == '/') s.pop_back();
        result.push_back(std::move(s));
    }
    return result;
}

} // namespace wf
