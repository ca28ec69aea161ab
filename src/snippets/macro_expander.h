#pragma once
// The macro language of templates: macros are written between a start and an end tag, by default
// "<!" and "!>", with an optional argument list: "<!Location!>", "<!Wrap(Result, 0)!>". An
// expander holds macros (named bodies of lines with parameter names) and simple name/value pairs,
// and asks its parent for names it does not know.
#include "common/exceptions.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace wf {

inline constexpr const char* kMacroStartTag = "<!";
inline constexpr const char* kMacroEndTag = "!>";
// Deeper nesting than this is reported as an error.
inline constexpr int kMaxMacroLevels = 15;

class EMacroExpansionError : public EVlmToolsException {
public:
    using EVlmToolsException::EVlmToolsException;
};

struct TMacro {
    std::string Name;
    std::vector<std::string> Params;
    std::vector<std::string> Body;
};

class TMacroExpander {
public:
    // Receives each error, formatted "Error expanding: %s in line %s".
    using TErrorCallback = std::function<void(const std::string& message)>;

    // Raises EVlmToolsException "Empty StartTag" or "Illegal EndTag %s" for unusable tags.
    explicit TMacroExpander(const TMacroExpander* parent = nullptr,
                            std::string endTag = kMacroEndTag,
                            std::string startTag = kMacroStartTag);

    // Adds or replaces a macro (names compare without regard to case). Raises "Empty macro
    // identifiers not allowed" for an empty name.
    TMacro& AddMacro(const std::string& name, std::vector<std::string> body,
                     std::vector<std::string> params = {});
    const TMacro* FindMacro(const std::string& name) const;
    // Simple values; a value's text is used as it stands.
    void SetValue(const std::string& name, std::string value);
    const std::string* FindValue(const std::string& name) const;
    // The names of the macros, sorted.
    std::vector<std::string> GetMacros() const;

    bool IgnoreUndefined() const { return ignoreUndefined_; }
    void SetIgnoreUndefined(bool ignore) { ignoreUndefined_ = ignore; }
    bool RaiseOnError() const { return raiseOnError_; }
    void SetRaiseOnError(bool raise) { raiseOnError_ = raise; }
    void SetOnError(TErrorCallback callback) { onError_ = std::move(callback); }

    // Expands every line; a macro with a body of several lines adds lines to the output (its
    // first line joins the text before the tag, its last line the text after it).
    const std::vector<std::string>& Expand(const std::vector<std::string>& lines);
    const std::vector<std::string>& Output() const { return output_; }

private:
    struct TScope;
    std::string ExpandLine(const std::string& line, int level, std::vector<std::string>& active,
                           const TScope* scope);
    void Report(const std::string& message, const std::string& line);

    const TMacroExpander* parent_;
    std::string startTag_, endTag_;
    std::map<std::string, TMacro> macros_;                              // by upper-cased name
    std::map<std::string, std::pair<std::string, std::string>> values_; // upper -> (name, value)
    bool ignoreUndefined_ = false;
    bool raiseOnError_ = false;
    TErrorCallback onError_;
    std::vector<std::string> output_;
};

// The expansion the member editors use: one macro per "name=value" line (lines without "=" are
// skipped), undefined macros left as written, every line of `text` expanded, joined with CR LF.
std::string ExpandMacros(const std::string& text, const std::vector<std::string>& nameValues);

} // namespace wf
