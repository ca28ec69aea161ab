/*
 * Recognizes form-linking directives by the last six characters of the right-trimmed text.
 */
#include "engine/parsers/design_info.h"

#include "common/text.h"

namespace wf {

bool TDFMModuleDesignInfo::IsFormDirective(std::string_view text, std::string& ext) {
    text = TrimRightView(text);
    // Shorter text cannot match; "*.dfm" without the leading space fails.
    if (text.size() < 6) return false;
    std::string_view tail = text.substr(text.size() - 6);
    if (SameText(tail, " *.dfm"))
        ext = "dfm";
    else if (SameText(tail, " *.nfm"))
        ext = "nfm";
    else
        return false;
    return true;
}

} // namespace wf
