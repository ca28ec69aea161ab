#pragma once
// How code text is kept in the attributes of the template files: every line break (CR LF, CR or
// LF) is written as "\N" and a backslash as "\\"; reading reverses this, giving CR LF breaks.
#include <string>
#include <string_view>

namespace wf {

std::string EncodeCodeText(std::string_view text);
std::string DecodeCodeText(std::string_view text);

} // namespace wf
