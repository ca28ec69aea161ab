#pragma once
// Document URIs and the file names the host and the module cache know documents by.
#include <optional>
#include <string>

namespace wf::lsp {

// The path of a "file:" URI ("file:///a/b%20c.pas" is "/a/b c.pas"); none for other schemes
// or a URI naming another host.
std::optional<std::string> FileNameOfUri(const std::string& uri);
// The "file:" URI of an absolute path, with the characters a URI path cannot hold escaped.
std::string UriOfFileName(const std::string& fileName);

} // namespace wf::lsp
