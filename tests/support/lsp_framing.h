#pragma once
// A language-server message as a client writes it on the wire: the Content-Length header, the
// blank line, the body. Written here by hand rather than by the server's own writer, so that the
// server's reader is tested against an independent client.
#include <nlohmann/json.hpp>

#include <string>

namespace wf::test {

std::string Framed(const std::string& body);
inline std::string Framed(const char* body) {
    return Framed(std::string(body));
}
inline std::string Framed(const nlohmann::json& message) {
    return Framed(message.dump());
}

} // namespace wf::test
