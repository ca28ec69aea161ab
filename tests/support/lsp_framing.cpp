/*
 * Prefixes a body with its Content-Length, counted in bytes.
 */
#include "support/lsp_framing.h"

namespace wf::test {

std::string Framed(const std::string& body) {
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

} // namespace wf::test
