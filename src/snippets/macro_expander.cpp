/*
 * Expands tagged macro calls in lines of text. Expand passes each input line to ExpandLine, which
 * finds the start tag, reads a name and an optional argument list in parentheses, and requires the
 * end tag. It then replaces the call with a parameter, a value or a macro body; body lines are
 * expanded recursively with the macro's parameters bound and joined with CR LF, and Expand splits
 * the result back into output lines. Each error goes through Report, which may call the callback
 * and may throw; when it does not throw, the faulty tag is kept as written.
 */
#include "snippets/macro_expander.h"

#include "common/format.h"
#include "common/text.h"

#include <algorithm>

namespace wf {

namespace {
bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}
void SkipBlanks(const std::string& s, size_t& i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
}
// Splits text at CR LF only, keeping empty pieces: the inverse of joining lines with CR LF.
std::vector<std::string> SplitAtCrLf(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(kCrLf, start);
        if (at == std::string::npos) break;
        parts.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    // The piece after the last CR LF is always added, so "a\r\nb\r\n" gives "a", "b" and an empty
    // piece, and empty text gives one empty piece.
    parts.push_back(text.substr(start));
    return parts;
}
// Keeps error messages short: a line longer than 63 characters is cut to its first 60 plus "...",
// so the result never exceeds 63 characters.
std::string Shortened(const std::string& line) {
    return line.size() > 63 ? line.substr(0, 60) + "..." : line;
}
} // namespace

// Parameter bindings of the macro being expanded, looked up before anything else.
struct TMacroExpander::TScope {
    std::map<std::string, std::string> Values; // upper-cased name -> argument
};

TMacroExpander::TMacroExpander(const TMacroExpander* parent, std::string endTag,
                               std::string startTag)
    : parent_(parent), startTag_(std::move(startTag)), endTag_(std::move(endTag)) {
    if (startTag_.empty()) throw EVlmToolsException("Empty StartTag");
    // An end tag starting with "(" could not be told apart from an argument list, which ExpandLine
    // reads right after the name.
    if (endTag_.empty() || endTag_[0] == '(')
        throw EVlmToolsException(Format("Illegal EndTag %s", endTag_));
}

TMacro& TMacroExpander::AddMacro(const std::string& name, std::vector<std::string> body,
                                 std::vector<std::string> params) {
    if (name.empty()) throw EVlmToolsException("Empty macro identifiers not allowed");
    // The key is the upper-cased name, so adding "loc" replaces an existing "Loc", and Name keeps
    // the spelling from the latest call.
    TMacro& macro = macros_[UpperCase(name)];
    macro = TMacro{name, std::move(params), std::move(body)};
    return macro;
}

const TMacro* TMacroExpander::FindMacro(const std::string& name) const {
    auto it = macros_.find(UpperCase(name));
    return it == macros_.end() ? nullptr : &it->second;
}

void TMacroExpander::SetValue(const std::string& name, std::string value) {
    values_[UpperCase(name)] = {name, std::move(value)};
}

const std::string* TMacroExpander::FindValue(const std::string& name) const {
    auto it = values_.find(UpperCase(name));
    return it == values_.end() ? nullptr : &it->second.second;
}

std::vector<std::string> TMacroExpander::GetMacros() const {
    std::vector<std::string> names;
    // The map is ordered by upper-cased key, so the names come sorted without regard to case, each
    // in its stored spelling.
    for (const auto& [key, macro] : macros_) names.push_back(macro.Name);
    return names;
}

void TMacroExpander::Report(const std::string& message, const std::string& line) {
    // The callback gets the shortened line first, so it hears of the error even when RaiseOnError
    // then throws with the full line.
    if (onError_) onError_(Format("Error expanding: %s in line %s", message, Shortened(line)));
    if (raiseOnError_)
        throw EMacroExpansionError(Format("Error expanding line\r%s\r%s", line, message));
}

const std::vector<std::string>& TMacroExpander::Expand(const std::vector<std::string>& lines) {
    output_.clear();
    for (const auto& line : lines) {
        // Each input line starts with an empty stack of active macros.
        std::vector<std::string> active;
        for (auto& piece : SplitAtCrLf(ExpandLine(line, 0, active, nullptr)))
            output_.push_back(std::move(piece));
    }
    return output_;
}

std::string TMacroExpander::ExpandLine(const std::string& line, int level,
                                       std::vector<std::string>& active, const TScope* scope) {
    std::string out;
    size_t pos = 0;
    while (pos < line.size()) {
        size_t tag = line.find(startTag_, pos);
        if (tag == std::string::npos) break;
        out.append(line, pos, tag - pos);
        // Whatever goes wrong, the tag's text stays as written and scanning goes on after it.
        auto keepTag = [&] {
            out += startTag_;
            pos = tag + startTag_.size();
        };
        size_t i = tag + startTag_.size();
        SkipBlanks(line, i);
        size_t nameStart = i;
        while (i < line.size() && IsNameChar(line[i])) ++i;
        std::string name = line.substr(nameStart, i - nameStart);
        SkipBlanks(line, i);
        std::vector<std::string> args;
        if (i < line.size() && line[i] == '(') {
            int depth = 0;
            size_t itemStart = i + 1, close = std::string::npos;
            // Depth counting starts at the opening parenthesis, so commas inside nested
            // parentheses, as in "Wrap(f(a, b), 0)", do not split arguments; only the parenthesis
            // that brings the depth back to zero ends the list.
            for (size_t k = i; k < line.size(); ++k) {
                if (line[k] == '(') ++depth;
                if (line[k] == ')' && --depth == 0) {
                    close = k;
                    break;
                }
                if (line[k] == ',' && depth == 1) {
                    args.push_back(Trim(std::string_view(line).substr(itemStart, k - itemStart)));
                    itemStart = k + 1;
                }
            }
            if (close == std::string::npos) {
                Report(Format("Syntax error in parameter list for macro %s", name), line);
                keepTag();
                continue;
            }
            args.push_back(Trim(std::string_view(line).substr(itemStart, close - itemStart)));
            // Empty arguments are dropped and the ones after them move forward: "Wrap(, 0)" binds
            // 0 to the first parameter.
            std::erase_if(args, [](const std::string& a) { return a.empty(); });
            i = close + 1;
            SkipBlanks(line, i);
        }
        // Blanks may stand between the name or argument list and the end tag, but nothing else
        // may; an empty name is reported the same way.
        if (name.empty() || line.compare(i, endTag_.size(), endTag_) != 0) {
            Report(Format("No end tag or illegal end tag %s", endTag_), line);
            keepTag();
            continue;
        }
        size_t tagEnd = i + endTag_.size();
        std::string key = UpperCase(name);

        // Arguments are expanded where the macro is called.
        for (auto& a : args) a = ExpandLine(a, level, active, scope);

        // Parameters first, then this expander and its parents, macros before values.
        const std::string* value = nullptr;
        const TMacro* macro = nullptr;
        if (scope) {
            auto it = scope->Values.find(key);
            if (it != scope->Values.end()) value = &it->second;
        }
        // At each expander a macro wins over a value of that name, but a value in this expander
        // still wins over a macro in a parent; the search stops at the first hit.
        for (const TMacroExpander* e = this; e && !value && !macro; e = e->parent_) {
            macro = e->FindMacro(name);
            if (!macro) value = e->FindValue(name);
        }
        if (!value && !macro) {
            if (!ignoreUndefined_) Report(Format("Undefined macro %s", name), line);
            // The whole call, arguments included, is copied as written, so undefined names survive
            // expansion unchanged.
            out.append(line, tag, tagEnd - tag);
            pos = tagEnd;
            continue;
        }
        if (value) {
            // Values are inserted as they stand; tags inside them are not expanded.
            out += *value;
            pos = tagEnd;
            continue;
        }
        // active holds the upper-cased names of the macros being expanded along this chain of
        // calls, so a macro that reaches itself again, directly or through others, is reported
        // instead of recursing.
        if (std::find(active.begin(), active.end(), key) != active.end()) {
            Report(Format("Cyclic references in macro %s", name), line);
            out.append(line, tag, tagEnd - tag);
            pos = tagEnd;
            continue;
        }
        // Top-level lines are level 0 and each body adds one, so bodies nest at most
        // kMaxMacroLevels (15) deep; a sixteenth level is reported and left as written.
        if (level + 1 > kMaxMacroLevels) {
            Report(Format("Too many levels (%d) in macro %s", level + 1, name), line);
            out.append(line, tag, tagEnd - tag);
            pos = tagEnd;
            continue;
        }
        // A parameter without an argument binds to empty text and extra arguments are ignored: for
        // "Wrap(Result)" with parameters A and B, B is empty.
        TScope bound;
        for (size_t p = 0; p < macro->Params.size(); ++p)
            bound.Values[UpperCase(macro->Params[p])] = p < args.size() ? args[p] : std::string();
        // Body lines see only this macro's parameters, because the caller's scope is replaced by
        // bound, not chained to it.
        active.push_back(key);
        std::vector<std::string> body;
        for (const auto& bodyLine : macro->Body)
            body.push_back(ExpandLine(bodyLine, level + 1, active, &bound));
        active.pop_back();
        // A body of several lines becomes one string with line breaks, which Expand later splits
        // into separate output lines.
        out += JoinLines(body);
        pos = tagEnd;
    }
    // Text after the last tag, or the whole line when it has none, is copied unchanged.
    if (pos < line.size()) out.append(line, pos, std::string::npos);
    return out;
}

std::string ExpandMacros(const std::string& text, const std::vector<std::string>& nameValues) {
    TMacroExpander expander;
    for (const auto& entry : nameValues) {
        // Only the first "=" splits, so "a=b=c" defines macro a with the one-line body "b=c"; the
        // name is not trimmed.
        size_t eq = entry.find('=');
        if (eq == std::string::npos) continue;
        std::string name = entry.substr(0, eq);
        if (name.empty()) continue;
        // These are macros, not values, so tags inside a body are expanded as well.
        expander.AddMacro(name, {entry.substr(eq + 1)});
    }
    expander.SetIgnoreUndefined(true);
    return JoinLines(expander.Expand(SplitAtCrLf(text)));
}

} // namespace wf
