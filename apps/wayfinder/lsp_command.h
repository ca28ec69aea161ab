#pragma once
namespace CLI {
class App;
}

namespace wf::cli {

// `wayfinder lsp`: a language server on standard input and output.
void AddLspCommand(CLI::App& app, int& exitCode);

} // namespace wf::cli
